#pragma once

#include <QObject>
#include <QString>
#include <QVector>

namespace orvo {
namespace palpix {
namespace common {

class KvProperty;
class KvPropertyGroup;
class KvPropertyString;

// A named table of properties: one section of the configuration file (its
// name is the element name), forwarding every value change of its
// properties as one signal. Properties and sub-groups are QObject children;
// the vectors only refer to them.
class KvProperties : public QObject
{
    Q_OBJECT

public:
    KvProperties(const QString &name, const QString &displayName, QObject *parent);
    ~KvProperties() override;

    // Appends the property and forwards its changes; returns this group so
    // that additions can be chained.
    virtual KvProperties *addProperty(KvProperty *property);

    // Exact, case-sensitive lookup; null when the name is not in the table.
    KvProperty *findProperty(const QString &name) const;

    QString elementName() const;
    QString displayName() const;
    KvPropertyString *groupInfo() const { return m_groupInfo; }
    const QVector<KvProperty *> &properties() const { return m_properties; }
    const QVector<KvPropertyGroup *> &groups() const { return m_groups; }

    void addGroup(KvPropertyGroup *group);

    // Makes every current value the project value.
    void storeValues();

protected:
    // Appends the property without forwarding its changes.
    void appendProperty(KvProperty *property) { m_properties.append(property); }

signals:
    void propertyValueChanged();
    void proValuesStored();

public slots:
    // Re-announces every value after a configuration has been loaded.
    void onConfigLoaded();

private:
    KvPropertyString *m_groupInfo;
    QVector<KvProperty *> m_properties;
    QVector<KvPropertyGroup *> m_groups;
};

} // namespace common
} // namespace palpix
} // namespace orvo
