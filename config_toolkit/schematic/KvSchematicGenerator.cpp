#include "KvSchematicGenerator.h"

#include "config_toolkit/KvRegularFile.h"

#include <QCoreApplication>
#include <QFile>

namespace orvo::config_toolkit::schematic {

namespace {

bool schematicGeneratorCanRead(const QString &path)
{
    KvRegularFile file(path);
    return file.openRegular();
}

KvError schematicGeneratorOpenError(const char *pattern, const QString &path)
{
    return KvError(-1, QCoreApplication::translate("KvSchematicGenerator", pattern).arg(path));
}

} // namespace

KvSchematicGenerator::KvSchematicGenerator(KvSchematicContent content)
    : m_content(std::move(content))
{ }

KvResultOrError<std::unique_ptr<IKvSchematicGenerator>>
KvSchematicGenerator::loadSchematicData(const QString &shapeFile, const QString &instanceFile,
                                        const QString &tableFile, const PortNameFunction &portName,
                                        const WoundedNameTest &isWoundedName)
{
    Q_UNUSED(portName)
    Q_UNUSED(isWoundedName)
    const bool instanceRead = schematicGeneratorCanRead(instanceFile);
    const bool tableRead = schematicGeneratorCanRead(tableFile);
    if (!instanceRead)
        return schematicGeneratorOpenError("Could not open file: %1", instanceFile);
    if (!tableRead) {
        return KvError(-1,
                       QCoreApplication::translate("KvSchematicGenerator", "Cannot open file. ")
                           + tableFile);
    }
    if (!schematicGeneratorCanRead(shapeFile))
        return schematicGeneratorOpenError("Could not open file: %1", shapeFile);
    return std::unique_ptr<IKvSchematicGenerator>(
        std::make_unique<KvSchematicGenerator>(KvSchematicContent()));
}

std::vector<KvSchematicStyle> KvSchematicGenerator::styles() const { return {}; }

std::unordered_map<std::string, std::string>
KvSchematicGenerator::shapeStyles(const std::unordered_set<std::string> &usedNames) const
{
    Q_UNUSED(usedNames)
    return {};
}

} // namespace orvo::config_toolkit::schematic
