#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/schematic/IKvSchematicGenerator.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace orvo::config_toolkit::schematic {

// The clock or analog diagram of a device, joined from its shape file, its
// instance file and its text table.
//
// Stand-in until the diagram readers land: loadSchematicData checks only
// that the three files can be read, in the order the real load reads them
// (instance file, text table, then shape file), and otherwise gives a
// generator over an empty drawing. It has no styles and no shape styles.
class KvSchematicGenerator : public IKvSchematicGenerator
{
public:
    using PortNameFunction = std::function<std::string(int portNumber, int portIndex)>;
    using WoundedNameTest = std::function<bool(std::string)>;

    explicit KvSchematicGenerator(KvSchematicContent content);

    // The error of the first file that cannot be read; both the instance
    // file and the text table are tried before either answer is looked at.
    static KvResultOrError<std::unique_ptr<IKvSchematicGenerator>>
    loadSchematicData(const QString &shapeFile, const QString &instanceFile,
                      const QString &tableFile, const PortNameFunction &portName,
                      const WoundedNameTest &isWoundedName);

    const KvSchematicContent &schematicData() const override { return m_content; }
    std::vector<KvSchematicStyle> styles() const override;
    std::unordered_map<std::string, std::string>
    shapeStyles(const std::unordered_set<std::string> &usedNames) const override;

private:
    KvSchematicContent m_content;
};

} // namespace orvo::config_toolkit::schematic
