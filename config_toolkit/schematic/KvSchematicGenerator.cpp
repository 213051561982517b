/*
 * Joins an instance file, a text table and a shape file into one drawing, then answers which style
 * each shape takes. The instance data and the table give a map from lower-case instance names to
 * lower-case resource names. That map, the instance tooltips and an optional test go to the
 * shape-file reader, whose content becomes the generator. The style table is built from that
 * content once, in the constructor. shapeStyles first gives each listed shape its unused style,
 * then raises to the used style the shapes of each component or wire named in the given set.
 */
#include "KvSchematicGenerator.h"

#include "config_toolkit/schematic/KvSchematicStyle.h"
#include "config_toolkit/schematic/KvSchematicText.h"
#include "config_toolkit/schematic/KvShapeFileReader.h"

#include <algorithm>
#include <set>
#include <vector>

namespace orvo::config_toolkit::schematic {

std::unordered_map<std::string, std::string>
schematicInstanceNameMap(const KvSchematicInstanceData &instances,
                         const KvSchematicTextTable &table,
                         const KvSchematicGenerator::PortNameFunction &portName)
{
    std::unordered_map<std::string, std::string> names;
    // ffbInstanceNames is a sorted set, so the walk order is fixed. A block whose table name is
    // empty adds nothing, which leaves the name free for a later pass.
    for (const std::string &name : instances.ffbInstanceNames()) {
        const std::string resource = table.name(instances.ffbType(name), instances.ffbIndex(name));
        if (!resource.empty())
            names[asciiLower(name)] = asciiLower(resource);
    }
    // Port pins are stored even when portName returns an empty string. They overwrite a block
    // entry with the same lower-cased name.
    for (const std::string &name : instances.portInstanceNames())
        names[asciiLower(name)] =
            asciiLower(portName(instances.portNumber(name), instances.portIndex(name)));
    // The set itself is unordered; sorted, the surviving value of two names
    // that differ only in letter case is the same everywhere.
    const std::set<std::string> switches(instances.switchInstances.begin(),
                                         instances.switchInstances.end());
    // Switches go last, so a name that is also a block or a port ends up mapped to itself.
    // Instance "Sw1" as a port and a switch leaves "sw1" -> "sw1".
    for (const std::string &name : switches) {
        const std::string lower = asciiLower(name);
        names[lower] = lower;
    }
    return names;
}

// m_content is declared before m_styles, so m_styles is built from the moved-in content, not from
// the moved-from parameter. Reordering those members would hand the table a moved-from content.
KvSchematicGenerator::KvSchematicGenerator(KvSchematicContent content)
    : m_content(std::move(content)), m_styles(m_content)
{ }

KvResultOrError<std::unique_ptr<IKvSchematicGenerator>>
KvSchematicGenerator::loadSchematicData(const QString &shapeFile, const QString &instanceFile,
                                        const QString &tableFile, const PortNameFunction &portName,
                                        const WoundedNameTest &isWoundedName)
{
    // Both are read before either is looked at: the instance file's error
    // wins over the table's.
    const KvResultOrError<KvSchematicInstanceData> instances =
        readSchematicInstanceFile(instanceFile);
    const KvResultOrError<KvSchematicTextTable> table = readSchematicTextTable(tableFile);
    if (!instances.hasValue())
        return instances.error();
    if (!table.hasValue())
        return table.error();

    const std::unordered_map<std::string, std::string> names =
        schematicInstanceNameMap(instances.value(), table.value(), portName);
    const std::unordered_map<std::string, std::string> toolTips = instances.value().toolTips;
    // Left empty when no test is given. The reader then gets an empty function, not a wrapper that
    // would throw std::bad_function_call when called.
    std::function<bool(const std::string &)> isWounded;
    if (isWoundedName)
        isWounded = [isWoundedName](const std::string &location) {
            return isWoundedName(location);
        };

    KvResultOrError<KvSchematicContent> content =
        readSchematicShapeFile(shapeFile, names, toolTips, isWounded);
    if (!content.hasValue())
        return content.error();
    return std::unique_ptr<IKvSchematicGenerator>(
        std::make_unique<KvSchematicGenerator>(std::move(content.value())));
}

std::vector<KvSchematicStyle> KvSchematicGenerator::styles() const { return m_styles.styles(); }

void KvSchematicGenerator::assignStyleId(std::unordered_map<std::string, std::string> &result,
                                         const std::string &shapeId, const std::string &state) const
{
    std::string id;
    if (m_styles.styleIdOf(m_content, shapeId, state, id))
        result[shapeId] = id;
}

std::unordered_map<std::string, std::string>
KvSchematicGenerator::shapeStyles(const std::unordered_set<std::string> &usedNames) const
{
    std::unordered_map<std::string, std::string> result;
    result.reserve(m_content.shapeIds.size());
    // Each listed shape first gets its unused style. The two passes below overwrite entries, so
    // they must run after this one.
    for (const std::string &id : m_content.shapeIds)
        assignStyleId(result, id, schematicUnusedState());
    for (const KvSchematicComponent &component : m_content.components) {
        // Only the resource side is lower-cased, so usedNames must already hold lower-case names
        // to match.
        const bool used = std::any_of(component.resources.begin(), component.resources.end(),
                                      [&usedNames](const std::string &resource) {
                                          return usedNames.count(asciiLower(resource)) > 0;
                                      });
        if (!used)
            continue;
        // A shape shared with an unused component keeps the used style, because unused components
        // are skipped, not reset.
        for (const std::string &id : component.shapeIds)
            assignStyleId(result, id, schematicUsedState());
    }
    for (const KvSchematicWire &wire : m_content.wires) {
        if (!usedNames.count(asciiLower(wire.effectiveName)))
            continue;
        assignStyleId(result, wire.shapeId, schematicUsedState());
        for (const std::string &dot : wire.dotShapeIds)
            assignStyleId(result, dot, schematicUsedState());
    }
    return result;
}

} // namespace orvo::config_toolkit::schematic
