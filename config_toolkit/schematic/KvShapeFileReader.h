#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/schematic/KvSchematicContent.h"
#include "config_toolkit/schematic/KvSchematicStyle.h"

#include <QString>

#include <functional>
#include <string>
#include <unordered_map>

class QIODevice;

namespace orvo::config_toolkit::schematic {

// Reads the shape file of a clock or analog diagram into its content:
// shapes by id in drawing order, one component per Instance element, one wire
// per Wire element. Instance names become resource names and tooltips
// through the two maps (lower-case instance name keys). The drawing is moved
// to the origin, sorted by z-order, stripped of what draws only wounded
// resources, and each shape gets its "used" and "unused" styles.
KvResultOrError<KvSchematicContent>
readSchematicShapeFile(const QString &path,
                       const std::unordered_map<std::string, std::string> &instanceNames,
                       const std::unordered_map<std::string, std::string> &toolTips,
                       const std::function<bool(const std::string &)> &isWounded);

// The same over a device open for reading; the file reader and the fuzz
// target share it.
KvResultOrError<KvSchematicContent>
readSchematicShapes(QIODevice &device,
                    const std::unordered_map<std::string, std::string> &instanceNames,
                    const std::unordered_map<std::string, std::string> &toolTips,
                    const std::function<bool(const std::string &)> &isWounded);

// The styling step: "used" and "unused" for every listed shape, from the
// look the file gave it and from what its component or wire stands for.
void applyStateStyles(KvSchematicContent &content);
void styleComponentShape(KvSchematicContent &content, const std::string &shapeId);
void styleComponentText(KvSchematicContent &content, const std::string &shapeId);
void styleSolderDot(KvSchematicContent &content, const std::string &shapeId);
void styleWire(KvSchematicContent &content, const std::string &shapeId, bool isBus);
// Does nothing when no shape has the id.
void setStateStyle(KvSchematicContent &content, const std::string &shapeId,
                   const std::string &state, const KvStyle &style);

} // namespace orvo::config_toolkit::schematic
