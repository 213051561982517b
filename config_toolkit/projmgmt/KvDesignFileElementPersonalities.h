/*
 * Declares a Qt design-file element that keeps one device's personalities in a string-keyed map of
 * shared pointers, next to a separate map from location to alias list. Besides readXml, which is
 * given the file version, it has private readBlockV1 and readBlockV3 members. A private restore
 * takes one entry's template id, version, parameter values, location and lock reason. The template
 * manager is kept as a raw pointer, so it must stay valid for as long as this element uses it.
 */
#pragma once

#include "IKvDesignFileElement.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvResourceCategory.h"
#include "config_toolkit/personalities/IKvPersonalityTemplateMgr.h"

#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {
class KvPersonality;
}
namespace projmgmt {

// The personalities of one device by location, and the user's aliases of
// locations (element "BlockConfig"). Reads all three layouts, writes the
// newest.
class KvDesignFileElementPersonalities : public QObject, public IKvDesignFileElement
{
    Q_OBJECT
    Q_INTERFACES(orvo::config_toolkit::projmgmt::IKvDesignFileElement)
public:
    using PersonalityTable = std::map<QString, std::shared_ptr<personalities::KvPersonality>>;
    using AliasTable = std::map<QString, QStringList>;

    explicit KvDesignFileElementPersonalities(
        personalities::IKvPersonalityTemplateMgr *templateManager);
    ~KvDesignFileElementPersonalities() override;

    QString elementName() const override;
    void readXml(QXmlStreamReader &reader, int fileVersion) override;
    void writeXml(QXmlStreamWriter &writer) override;
    bool isModified() const override { return m_modified; }

    KvError addPersonality(std::shared_ptr<personalities::KvPersonality> personality);
    // Gives back the removed personality's shared pointer, so the caller can keep it alive after
    // it leaves the table.
    std::shared_ptr<personalities::KvPersonality> removePersonality(const QString &id);
    const QStringList &aliases(const QString &location) const;
    const AliasTable &aliasTable() const { return m_aliasTable; }
    void setAliases(const QString &location, const QStringList &aliases);
    // Returns raw pointers into the table; each stays valid only while the table, or another
    // shared owner, still holds that personality.
    std::vector<personalities::KvPersonality *>
    personalitiesForResource(const devicedb::KvDcDevice &device,
                             const devicedb::KvResourceCategory &category) const;
    std::vector<personalities::KvPersonality *> personalityList() const;
    void forEachPersonality(const std::function<bool(personalities::KvPersonality *)> &visit) const;

public slots:
    // Being a slot, it can be connected to any signal that should mark the element changed.
    void setModified();

private:
    void readBlockV1(QXmlStreamReader &reader);
    void readBlockV3(QXmlStreamReader &reader);
    void restore(const QString &templateId, const KvVersion &version,
                 const personalities::KvParamValues &values, const QString &location,
                 const QString &lockReason);

    personalities::IKvPersonalityTemplateMgr *m_templateManager;
    PersonalityTable m_personalityTable;
    AliasTable m_aliasTable;
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
