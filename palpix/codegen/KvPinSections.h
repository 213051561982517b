#pragma once

#include "config_toolkit/KvGeneratorUtils.h"

#include <QString>

namespace orvo {
namespace palpix {

class KvCodeWriter;
class KvConfiguration;
class KvPointerTables;

// The element lists of the pin-configuration, shield-pin and electrode
// arrays of the generated source, and the pin-assignment checks the
// generated header places among its design macros.

QString pinConfigText(const KvConfiguration &configuration, const KvPointerTables &tables);
QString shieldPinConfigText(const KvConfiguration &configuration, const KvPointerTables &tables);
QString electrodeConfigText(const KvConfiguration &configuration, const KvPointerTables &tables);

// One pin array element: "{ /* name */", name_PORT, name_PIN, "},".
void writePinElement(KvCodeWriter &writer, const QString &name, int indent);

// Check blocks that stop the firmware build with a readable message when the
// board support leaves a pin or a required macro undefined. Each block ends
// with an empty line.
void writeSensorPinCheck(KvCodeWriter &writer, const QString &name);
void writeCapacitorPinCheck(KvCodeWriter &writer, const QString &name);
void writeMacroCheck(KvCodeWriter &writer, const QString &macro, const QString &message);

// Texts from the configuration (names, messages) that end up inside a C
// comment or on a preprocessor line such as #error or #warning: the
// generator helpers that the hardware code generation shares.
using config_toolkit::commentSafeText;
using config_toolkit::directiveSafeText;

} // namespace palpix
} // namespace orvo
