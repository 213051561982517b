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

// The application's display name as Qt gives it: that of the graphical
// application when one runs, else the application name (the executable's
// file name unless the program sets one). Read without linking Qt Gui.
QString applicationDisplayName();

// True when the application object is a QGuiApplication (or a QApplication);
// told apart by class name, so the core needs no Gui.
bool isGraphicalApplication();
// True when the application object is a QApplication (widgets).
bool isWidgetApplication();

// The tool's display name, a blank and the application version; names the
// tool in saved configurations and generated files.
QString generatorName();

// Prints to standard output (a line break added when missing), or to Qt's
// info log when a graphical application runs. An empty text prints nothing.
void printMessage(const QString &text);

} // namespace config_toolkit
} // namespace orvo

std::ostream &operator<<(std::ostream &stream, const QString &text);
