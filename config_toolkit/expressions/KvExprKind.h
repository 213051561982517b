#pragma once

#include <QObject>

namespace orvo {
namespace config_toolkit {
namespace expressions {

Q_NAMESPACE

// The kinds of expression values. The numbers are fixed: other subsystems
// store and compare them.
enum KvExprKind : qint32 {
    BOOL = 0,
    ENUM = 1,
    ERROR = 2,
    FLOAT = 3,
    INT64 = 4,
    UINT64 = 5,
    STRING = 6,
};
Q_ENUM_NS(KvExprKind)

// Nesting bounds of the language. Expressions of the engine are shallow; the
// bounds only keep hostile or generated input from exhausting the stack (the
// tree is walked recursively) or the heap (padding widths).
constexpr int kMaxExprNestingDepth = 500;
constexpr qint64 kMaxPadWidth = 65536;

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
