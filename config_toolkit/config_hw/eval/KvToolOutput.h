#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {
namespace impl {

// The values an external tool reports on its standard output: every line
// "param:NAME=VALUE" (the whole line, NAME without white space) names one
// value; the first line for a name wins. The output is decoded with the
// system's local encoding and split into lines at "\n" (a "\r" before it is
// a line end too); any other line is the tool's own business.
QHash<QString, QString> parseToolOutputParams(const QByteArray &standardOutput);

} // namespace impl
} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
