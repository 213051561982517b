#pragma once

#include <QString>

#include <ostream>

namespace orvo {
namespace config_toolkit {

// Shared display name of the tool; the program sets it at start.
QString &toolDisplayName();
void setToolDisplayName(const QString &text);

// Sets organisation, application version (printed in full) and the tool's
// display name.
void initApplicationInfo(const QString &displayName, int major, int minor, int patch, int build);

// The tool's display name, a blank and the application version; names the
// tool in saved configurations and generated files.
QString generatorName();

// Prints to standard output (a line break added when missing), or to Qt's
// info log when a graphical application runs. An empty text prints nothing.
void printMessage(const QString &text);

} // namespace config_toolkit
} // namespace orvo

std::ostream &operator<<(std::ostream &stream, const QString &text);
