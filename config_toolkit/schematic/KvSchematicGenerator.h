#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/schematic/IKvSchematicGenerator.h"
#include "config_toolkit/schematic/KvSchematicInstanceData.h"
#include "config_toolkit/schematic/KvSchematicStyleTable.h"
#include "config_toolkit/schematic/KvSchematicTextTable.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orvo::config_toolkit::schematic {

// The clock or analog diagram of a device, joined from its shape file, its
// instance file and its text table. The drawing and the numbering of its
// styles are fixed when it is made; afterwards it only answers.
class KvSchematicGenerator : public IKvSchematicGenerator
{
public:
    using PortNameFunction = std::function<std::string(int portNumber, int portIndex)>;
    using WoundedNameTest = std::function<bool(std::string)>;

    // Numbers every distinct style of the listed shapes, in KvStyle order.
    explicit KvSchematicGenerator(KvSchematicContent content);

    // Reads the instance file and the text table (both, before either
    // answer is looked at), then the shape file, which turns the drawing's
    // instance names into resource names and drops what the device lacks.
    // The error is that of the first reader that failed, the instance
    // file's before the table's. `portName` must be set when the instance
    // file has port pins.
    static KvResultOrError<std::unique_ptr<IKvSchematicGenerator>>
    loadSchematicData(const QString &shapeFile, const QString &instanceFile,
                      const QString &tableFile, const PortNameFunction &portName,
                      const WoundedNameTest &isWoundedName);

    const KvSchematicContent &schematicData() const override { return m_content; }
    std::vector<KvSchematicStyle> styles() const override;
    std::unordered_map<std::string, std::string>
    shapeStyles(const std::unordered_set<std::string> &usedNames) const override;

private:
    // Stores the id of the shape's style in the state ("" when it is not
    // numbered); a shape that does not exist gets no entry.
    void assignStyleId(std::unordered_map<std::string, std::string> &result,
                       const std::string &shapeId, const std::string &state) const;

    KvSchematicContent m_content;
    KvSchematicStyleTable m_styles;
};

// Lower-case instance name to lower-case resource name, the shape-file
// reader's way from the drawing to the device: blocks through the text
// table (an unnamed one maps nothing), then port pins through `portName`
// (an empty name too), then switches to themselves; a later pass wins for
// the same name, and each pass walks its names in sorted order.
std::unordered_map<std::string, std::string>
schematicInstanceNameMap(const KvSchematicInstanceData &instances,
                         const KvSchematicTextTable &table,
                         const KvSchematicGenerator::PortNameFunction &portName);

} // namespace orvo::config_toolkit::schematic
