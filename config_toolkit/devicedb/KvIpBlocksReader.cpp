/*
 * Reads a die's IP-blocks file and loads it per device through the cache. IpBlock rows give a
 * version for each IP type. IpParameter elements inside IpParameters give instances, stored by
 * type and instance number, with named integer parameters. The type-to-version table lives only in
 * readBody and is passed down while the file is read. getOrLoadIpBlocks finds the file through the
 * nabro die view's ipBlocksPath and reads it unvalidated.
 */
#include "KvIpBlocksReader.h"

#include "KvDcDevice.h"
#include "KvDieViews.h"
#include "config_toolkit/zuv_arch/KvDataFile.h"

#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

using xml_utils::textAttribute;
using zuv_arch::KvHwIpBlockInstance;
using zuv_arch::KvHwIpBlocks;

QString trIpBlocks(const char *text)
{
    return QCoreApplication::translate("KvIpBlocksReader", text);
}

// Numbers are plain decimal; anything else (a missing attribute included)
// counts as 0, which the chip model treats as "no such block version".
int numberAttribute(const QXmlStreamReader &reader, const char *name)
{
    return textAttribute(reader, name).toInt(nullptr, 10);
}

// Versions are looked up while the file is read, so only the rows above an
// instance count for it; the table itself is not kept.
using TypeVersions = QHash<QString, int>;

void readIpBlockRow(QXmlStreamReader &reader, TypeVersions &versions)
{
    const QString type = textAttribute(reader, "type");
    // A repeated type raises an error at once; because its element is not skipped, the reading
    // loops stop there.
    if (versions.contains(type)) {
        reader.raiseError(trIpBlocks("Duplicate IpBlock type %1").arg(type));
        return;
    }
    versions.insert(type, numberAttribute(reader, "version"));
    reader.skipCurrentElement();
}

void readIpParameter(QXmlStreamReader &reader, const TypeVersions &versions, KvHwIpBlocks &record)
{
    // The type attribute is preferred, and block is the fallback key, so <IpParameter block="ADC"
    // inst="1"> is stored under "ADC".
    QString key = textAttribute(reader, "type");
    if (key.isEmpty())
        key = textAttribute(reader, "block");
    // A missing inst reads as 0, so two instances of one type that both lack inst collide as
    // duplicates below.
    const int number = numberAttribute(reader, "inst");

    KvHwIpBlockInstance instance;
    instance.type = key;
    // Only IpBlock rows read earlier in the file count, so an instance placed before its type's
    // row gets version 0.
    instance.version = versions.value(key, 0);
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Parameter")) {
            reader.skipCurrentElement();
            continue;
        }
        const QString name = textAttribute(reader, "name");
        if (instance.parameters.contains(name)) {
            reader.raiseError(trIpBlocks("Duplicate parameter %1").arg(name));
            return;
        }
        instance.parameters.insert(name, numberAttribute(reader, "value"));
        reader.skipCurrentElement();
    }
    // An error inside the parameters stops here, before the record is touched, so a half-read
    // instance is never stored.
    if (reader.hasError())
        return;

    // operator[] creates the type's map even when the duplicate check below then fails.
    auto &instances = record.blocks[key];
    if (instances.count(number) != 0) {
        reader.raiseError(trIpBlocks("Duplicate IpParameter instance %1").arg(number));
        return;
    }
    instances.emplace(number, std::move(instance));
}

void readIpParameters(QXmlStreamReader &reader, const TypeVersions &versions, KvHwIpBlocks &record)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("IpParameter"))
            readIpParameter(reader, versions, record);
        else
            reader.skipCurrentElement();
    }
}

void readBody(QXmlStreamReader &reader, KvHwIpBlocks &record, const QString &)
{
    TypeVersions versions;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("IpBlock"))
            readIpBlockRow(reader, versions);
        else if (reader.name() == QLatin1String("IpParameters"))
            readIpParameters(reader, versions, record);
        else
            reader.skipCurrentElement();
    }
}

const xml_utils::KvXmlDocumentKind &ipBlocksKind()
{
    // Built once by the lambda on the first call; every read then shares the same kind.
    static const xml_utils::KvXmlDocumentKind kind = [] {
        xml_utils::KvXmlDocumentKind k;
        k.schemaResource = QStringLiteral(":/dtd/kvdataipblocks_v1.xsd");
        k.rootElement = QStringLiteral("IpBlocks");
        k.unknownRoot = xml_utils::KvUnknownElement::Refuse;
        k.contentLoader = readDataFileContent;
        return k;
    }();
    return kind;
}

} // namespace

KvResultOrError<std::shared_ptr<KvHwIpBlocks>> readIpBlocks(const QString &path, bool validate)
{
    return xml_utils::readXmlDocument<KvHwIpBlocks>(path, validate, ipBlocksKind(), readBody);
}

KvResultOrError<const KvHwIpBlocks *> getOrLoadIpBlocks(const KvDcDevice &device)
{
    // A static empty record handed to the cache as the fallback when the die view names no
    // IP-blocks file.
    static const KvHwIpBlocks noBlocks;
    return device.getOrLoadReferenced<zuv_arch::KvHwZuvNabroDieView, KvHwIpBlocks>(
        device.nabroDieViewPath, false,
        [](const zuv_arch::KvHwZuvNabroDieView &view) { return view.ipBlocksPath; },
        readNabroDieView, readIpBlocks, &noBlocks);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
