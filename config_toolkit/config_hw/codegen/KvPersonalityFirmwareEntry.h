#pragma once

#include "config_toolkit/personalities/KvPersonalityFirmware.h"

#include <QStringList>

namespace orvo {
namespace config_toolkit {
namespace expressions {
class IKvExprContext;
}
namespace personalities {

// One personality as code generation consumes it: a copy of its template's
// firmware (the code generator may have added items), the context in which
// the firmware's expressions evaluate and the aliases of its location.
//
// The context belongs to the personality evaluator and lives only until the
// evaluator forgets the personality: entries are built for one run and never
// kept.
struct KvPersonalityFirmwareEntry
{
    KvPersonalityFirmware firmware;
    expressions::IKvExprContext *context = nullptr;
    QStringList aliases;
};

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
