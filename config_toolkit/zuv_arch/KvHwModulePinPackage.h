#pragma once

#include "KvHwLocationName.h"
#include "KvHwPins.h"

#include <QHash>
#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace zuv_orvo {

// An external pin of a module: a package pin (its pads stay empty, the
// module file names none) with the positions of the inner package it
// connects to and, optionally, what kind of module connection it is.
struct KvHwModuleExternalPin : zuv_arch::KvHwPackagePin
{
    std::vector<QString> innerPins; // inner package positions, file order
    bool hasModuleConnection = false;
    int moduleConnection = zuv_arch::KvHwPad::GND; // a PadType; GND when there is none
};

// The package of a module: a die in an inner package, mounted in a module
// with pins of its own. Filled once by devicedb::readModulePackage and
// shared read-only.
struct KvHwModulePinPackage
{
    QString name;
    int layout = zuv_arch::KvHwPinPackage::PERIMETER_4_SIDE_OUTER; // a LayoutType
    int x = 0;
    int y = 0;
    QString innerPackage; // the name of the package inside the module
    // Die signals the module wires to inner package positions (file order).
    QHash<zuv_arch::KvHwLocationName, std::vector<QString>> internalPins;
    // Keyed by position; the iteration order is no order of the file.
    QHash<QString, KvHwModuleExternalPin> externalPins;
    // The keys of externalPins in file order, so that users can walk the
    // pins the same way on every run.
    std::vector<QString> externalPinOrder;
};

} // namespace zuv_orvo
} // namespace config_toolkit
} // namespace orvo
