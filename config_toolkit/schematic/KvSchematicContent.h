#pragma once

#include "config_toolkit/schematic/KvSchematicStyle.h"
#include "config_toolkit/schematic/KvShape.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvo::config_toolkit::schematic {

// A clickable part of the drawing; it names its shapes by id.
struct KvSchematicComponent
{
    KvSchematicComponent(std::string id, std::vector<std::string> shapeIds,
                         std::vector<std::string> resources, std::string tags, bool isSwitch);

    std::string id;
    std::vector<std::string> shapeIds;
    std::vector<std::string> resources;
    std::string tags;
    bool isSwitch;
};

// A net of the drawing: its line shape and its solder dots.
struct KvSchematicWire
{
    KvSchematicWire(std::string id, std::string effectiveName, bool isBus, std::string shapeId,
                    std::unordered_set<std::string> dotShapeIds);

    std::string id;
    std::string effectiveName;
    bool isBus;
    std::string shapeId;
    std::unordered_set<std::string> dotShapeIds;
};

// What a generator builds. Copies share the shape objects, which nothing
// changes once the content is built.
struct KvSchematicContent
{
    KvSchematicContent() = default;
    // Shapes in drawing order; a repeated id keeps the later shape and stands
    // twice in shapeIds.
    KvSchematicContent(std::vector<KvSchematicComponent> components,
                       std::vector<KvSchematicWire> wires,
                       std::vector<std::unique_ptr<KvShape>> shapes);

    // Each given id (or record, by its id) erases the first entry still equal
    // to it; ids not present are ignored and the rest keep their order.
    void removeShapes(const std::vector<std::string> &ids);
    void removeComponents(const std::vector<KvSchematicComponent> &components);
    void removeWires(std::vector<KvSchematicWire> wires);

    std::vector<KvSchematicComponent> components;
    std::vector<KvSchematicWire> wires;
    std::unordered_map<std::string, std::shared_ptr<KvShape>> shapes;
    std::vector<std::string> shapeIds;
};

// A content packed with its style list and the style of each shape for one
// request.
struct KvSchematicData : KvSchematicContent
{
    KvSchematicData() = default;
    KvSchematicData(KvSchematicContent content, std::vector<KvSchematicStyle> styles,
                    std::unordered_map<std::string, std::string> shapeStyles);

    std::vector<KvSchematicStyle> styles;
    std::unordered_map<std::string, std::string> shapeStyles;
};

} // namespace orvo::config_toolkit::schematic
