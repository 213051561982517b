#include "config_toolkit/schematic/KvSchematicContent.h"

#include <algorithm>
#include <utility>

namespace orvo::config_toolkit::schematic {

namespace {

// Erases, for each key in `keys`, the first element of `items` whose key is
// still equal to it. One pass: the keys are counted first, then each element
// uses up one count of its key, so the cost stays linear however many ids a
// filter removes.
template<typename T, typename Keys, typename KeyOf>
void eraseFirstMatches(std::vector<T> &items, const Keys &keys, KeyOf keyOf)
{
    if (keys.empty() || items.empty())
        return;
    std::unordered_map<std::string, std::size_t> pending;
    for (const auto &key : keys)
        ++pending[keyOf(key)];
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const T &item) {
                                   const auto found = pending.find(keyOf(item));
                                   if (found == pending.end() || found->second == 0)
                                       return false;
                                   --found->second;
                                   return true;
                               }),
                items.end());
}

} // namespace

KvSchematicComponent::KvSchematicComponent(std::string id, std::vector<std::string> shapeIds,
                                           std::vector<std::string> resources, std::string tags,
                                           bool isSwitch)
    : id(std::move(id)), shapeIds(std::move(shapeIds)), resources(std::move(resources)),
      tags(std::move(tags)), isSwitch(isSwitch)
{ }

KvSchematicWire::KvSchematicWire(std::string id, std::string effectiveName, bool isBus,
                                 std::string shapeId, std::unordered_set<std::string> dotShapeIds)
    : id(std::move(id)), effectiveName(std::move(effectiveName)), isBus(isBus),
      shapeId(std::move(shapeId)), dotShapeIds(std::move(dotShapeIds))
{ }

KvSchematicContent::KvSchematicContent(std::vector<KvSchematicComponent> components,
                                       std::vector<KvSchematicWire> wires,
                                       std::vector<std::unique_ptr<KvShape>> shapes)
    : components(std::move(components)), wires(std::move(wires))
{
    shapeIds.reserve(shapes.size());
    for (auto &shape : shapes) {
        if (!shape)
            continue;
        shapeIds.push_back(shape->id);
        // The right side of an assignment runs first: name the key before
        // the pointer is moved out.
        std::shared_ptr<KvShape> shared(std::move(shape));
        this->shapes[shared->id] = std::move(shared);
    }
}

void KvSchematicContent::removeShapes(const std::vector<std::string> &ids)
{
    eraseFirstMatches(shapeIds, ids,
                      [](const std::string &id) -> const std::string & { return id; });
}

void KvSchematicContent::removeComponents(const std::vector<KvSchematicComponent> &removed)
{
    eraseFirstMatches(components, removed,
                      [](const KvSchematicComponent &c) -> const std::string & { return c.id; });
}

void KvSchematicContent::removeWires(std::vector<KvSchematicWire> removed)
{
    eraseFirstMatches(wires, removed,
                      [](const KvSchematicWire &w) -> const std::string & { return w.id; });
}

KvSchematicData::KvSchematicData(KvSchematicContent content, std::vector<KvSchematicStyle> styles,
                                 std::unordered_map<std::string, std::string> shapeStyles)
    : KvSchematicContent(std::move(content)), styles(std::move(styles)),
      shapeStyles(std::move(shapeStyles))
{ }

} // namespace orvo::config_toolkit::schematic
