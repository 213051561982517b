/*
 * Declares the document that owns a design file's sections and moves them between disk and memory.
 * Sections are shared pointers kept in a hash by element name, with a separate list fixing their
 * write order, and the typed accessors cast looked-up sections to their concrete classes. A caller
 * uses open, or the constructor followed by load, edits sections, then calls save or saveAs.
 * isModified and isChangedOnDisk report unsaved edits and outside changes.
 */
#pragma once

#include "IKvDesignFileElement.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <boost/noncopyable.hpp>

#include <memory>
#include <vector>

class QIODevice;

namespace orvo {
namespace config_toolkit {
namespace personalities {
class IKvPersonalityTemplateMgr;
}
namespace projmgmt {

class KvDesignFileElementConfigurators;
class KvDesignFileElementDevices;
class KvDesignFileElementLibraries;
class KvDesignFileElementToolInfo;

// One design file in memory: reads every supported version, always writes
// the newest (12, layout 3).
class KvDesignFile : private boost::noncopyable
{
public:
    // Highest file version read and the only one written; readLoad refuses anything higher.
    static constexpr int newestVersion = 12;

    KvDesignFile(const QFileInfo &fileInfo, const std::vector<QString> &devices,
                 const KvDesignFileContext &context);
    ~KvDesignFile();

    static KvResultOrError<std::unique_ptr<KvDesignFile>> open(const QFileInfo &fileInfo,
                                                               const KvDesignFileContext &context);
    KvError load();
    KvError save();
    KvError saveAs(const QFileInfo &fileInfo);
    KvError validate() const;
    static QFileInfo schemaFile(int fileVersion);

    IKvDesignFileElement *element(const QString &name) const;
    KvDesignFileElementDevices *devices() const;
    KvDesignFileElementConfigurators *configurators() const;
    KvDesignFileElementToolInfo *toolInfo() const;
    KvDesignFileElementLibraries *libraries() const;

    const QFileInfo &fileInfo() const { return m_fileInfo; }
    QDateTime lastModified() const;
    bool isModified() const;
    bool isChangedOnDisk() const;
    const QString &deviceLibraryHintPath() const { return m_deviceLibraryHintPath; }

    // resolvePath and readDeviceLibraryHintPath hand off to xml_utils helpers without loading a
    // document.
    static QString resolvePath(const QFileInfo &fileInfo, const QString &path);
    static QString readDeviceLibraryHintPath(const QFileInfo &fileInfo);
    static KvError setDeviceLibraryHintPath(const QFileInfo &fileInfo, const QString &libraryPath);
    bool updateDeviceLibraryHintPath(const QString &libraryPath);

private:
    using SectionTable = QHash<QString, std::shared_ptr<IKvDesignFileElement>>;

    void addSection(std::shared_ptr<IKvDesignFileElement> section);
    static int readVersion(QIODevice &file, QXmlStreamReader &reader);
    void readSections(QXmlStreamReader &reader, const QString &rootName,
                      const SectionTable &sections, int fileVersion);
    void readLoad(QIODevice &file);
    QString relativeHintPath(const QString &libraryPath) const;

    // Sections by element name.
    SectionTable m_sections;
    // Element names in the order added, which is the write order.
    QStringList m_sectionOrder;
    QFileInfo m_fileInfo;
    // Last-modified time of the file right after the last successful save.
    QDateTime m_savedTime;
    // Set by a failed load and cleared by a successful one.
    bool m_loadFailed = false;
    // Taken from the context and passed to the Devices and BlockConfig sections; this class never
    // deletes it.
    personalities::IKvPersonalityTemplateMgr *m_templateManager;
    QString m_deviceLibraryHintPath;
    // Document-level modified flag, kept apart from the sections' flags.
    bool m_modified = false;
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
