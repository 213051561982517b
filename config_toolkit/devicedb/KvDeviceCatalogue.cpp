#include "KvDeviceCatalogue.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/KvRegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

const QString infoFileName = QStringLiteral("info.xml");

void tell(const KvCatalogueMessage &message, const QString &text)
{
    if (message)
        message(text);
}

// What tells a real directory apart however it is reached: its device and
// inode, from one stat of the path. The canonical path says the same but is
// resolved component by component, which at every level of a deep tree
// makes the walk cost grow with the cube of its depth. Empty when the
// directory cannot be looked at.
QByteArray directoryIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(status.st_dev)) + ':'
        + QByteArray::number(qulonglong(status.st_ino));
#else
    return QFileInfo(path).canonicalFilePath().toUtf8();
#endif
}

} // namespace

KvDeviceCatalogue::KvDeviceCatalogue() = default;

KvDeviceCatalogue::KvDeviceCatalogue(const QDir &devicesDir, const KvCatalogueMessage &message)
    : m_supportedKits(qEnvironmentVariable("KV_SUPPORTED_KITS").split(QLatin1Char(',')))
{
    QSet<QByteArray> walked;
    scan(QDir(devicesDir.absolutePath()), message, walked);
}

// Depth first, each entered directory at once, the directory itself last:
// the deepest devices are recorded first. Entries are taken in name order so
// that, of two device directories of one name, which one wins does not
// depend on the file system.
void KvDeviceCatalogue::scan(const QDir &dir, const KvCatalogueMessage &message,
                             QSet<QByteArray> &walked)
{
    // Each real directory is walked once, however many links lead to it: a
    // link back to a directory being walked would be followed forever, and
    // links between directories that loop nowhere could still make the
    // paths to walk grow with the power of their number.
    const QByteArray identity = directoryIdentity(dir.path());
    if (!identity.isEmpty()) {
        if (walked.contains(identity))
            return;
        walked.insert(identity);
    }
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QDir child(entry.absoluteFilePath());
        if (hasInfoFile(child))
            scan(child, message, walked);
    }

    if (isDeviceDirectory(dir, message))
        addDevice(dir, message);
}

void KvDeviceCatalogue::addDevice(const QDir &dir, const KvCatalogueMessage &message)
{
    KvResultOrError<std::unique_ptr<KvDcDevice>> created = createDcDevice(dir, &m_cache);
    if (!created.hasValue()) {
        tell(message, created.error().message());
        return;
    }
    std::shared_ptr<KvDcDevice> device(std::move(created.value()));
    const QString name = dir.dirName();

    // A later directory of the same name replaces the earlier record in both
    // maps: the replaced record is destroyed, so no pointer to it may stay.
    m_supportedDevices.remove(name);
    const auto kits = device->attributes.find(QStringLiteral("REQUIRED_KITS"));
    if (device->available && kits != device->attributes.end()
        && (kits->second.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0
            || m_supportedKits.contains(kits->second, Qt::CaseInsensitive)))
        m_supportedDevices.insert(name, device.get());
    m_allDevices.insert(name, std::move(device));
}

bool hasInfoFile(const QDir &dir) { return QFileInfo(dir.filePath(infoFileName)).isFile(); }

bool isDeviceDirectory(const QDir &dir, const KvCatalogueMessage &message)
{
    if (!hasInfoFile(dir))
        return false;
    KvRegularFile file(dir.filePath(infoFileName));
    if (!file.openRegular()) {
        tell(message,
             QCoreApplication::translate("KvDeviceCatalogue", "Cannot open file '%1'.")
                 .arg(file.fileName()));
        return false;
    }
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement()) {
        tell(message, reader.errorString());
        return false;
    }
    // The children of the root; an "info" element is entered, and the walk
    // ends at the end of the root or of the first "info" entered.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("part"))
            return stringToBool(reader.readElementText());
        if (reader.name() != QLatin1String("info"))
            reader.skipCurrentElement();
    }
    if (reader.hasError())
        tell(message, reader.errorString());
    return false;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
