#pragma once

#include "KvHwLocationName.h"

#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// How a group routes: any input to any output (MUX), input k only to output
// k (ONE_TO_ONE), or routing that generated code does not set up (OTHER).
enum class KvHwTriggerGroupType { MUX = 0, ONE_TO_ONE = 1, OTHER = 2 };

// How a trigger line may be used.
enum class KvHwTriggerType { EDGE = 0, LEVEL = 1, BOTH = 2 };

// An input of a group, or a target of one of its outputs.
struct KvHwTriggerTerminal
{
    // The input's own number; for a target, the number of its output.
    int number = 0;
    KvHwLocationName signalAttributes;
    KvHwTriggerType triggerOn = KvHwTriggerType::EDGE;
    QString define;
};

// One trigger multiplexer group, known by its name and number together.
struct KvHwTriggerGroup
{
    KvHwTriggerGroupType type = KvHwTriggerGroupType::MUX;
    QString name;
    int number = 0;
    std::vector<KvHwTriggerTerminal> inputs;
    // One entry per output, in file order: the targets that output drives.
    std::vector<std::vector<KvHwTriggerTerminal>> outputs;
};

// The trigger layout of a die, groups in file order, duplicates kept.
// Filled once by devicedb::readTriggers and shared read-only.
struct KvHwTriggers
{
    std::vector<KvHwTriggerGroup> groups;
};

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
