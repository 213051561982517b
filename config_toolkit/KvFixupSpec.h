#pragma once

#include <QString>

#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace validation {

// What a fix-up does. The numbers are the backend record's as well.
struct KvFixupAction
{
    enum type : int {
        ENABLE_BLOCK = 0,
        DISABLE_BLOCK = 1,
        PARAMETER_VALUE = 2,
        // Known to the backend record only: nothing here makes or applies it.
        REMOVE_HW_REFERENCE = 3,
    };
};

// The keys of a fix-up's data map as the engine numbers them; the backend
// record numbers the same keys differently and translates on the way out.
struct KvFixupDataKey
{
    enum type : int {
        DEVICE_ID = 0,
        LOCATION = 1,
        LOCATION_DISPLAY_NAME = 2,
        PARAM_ID = 3,
        PARAM_VALUE = 4,
        PARAM_DISPLAY_NAME = 5,
        TEMPLATE_ID = 6,
        // Carried for the backend only: no builder fills them.
        KIT_ID = 7,
        PERFORM_MERGE = 8,
        HW_REFERENCE_TYPE = 9,
    };
};

// A repair offered with a notice: the action, its texts by data key (exactly
// the keys its builder filled) and the text the user is offered. A plain
// value: every notice holds its own copies.
struct KvFixupSpec
{
    KvFixupSpec(int action, const std::unordered_map<int, QString> &data, QString description);

    int action;
    std::unordered_map<int, QString> data;
    QString description;
};

// Every fix-up of the engine is made by one of these; texts are stored as
// given, empty ones included.
KvFixupSpec makeEnableBlockFixup(const QString &deviceId, const QString &location,
                                 const QString &locationDisplay, const QString &templateKey,
                                 const QString &description);
// Offered as "Disable <block display text>".
KvFixupSpec makeDisableBlockFixup(const QString &deviceId, const QString &location,
                                  const QString &locationDisplay, const QString &blockDisplay);
KvFixupSpec makeSetParamFixup(const QString &deviceId, const QString &location,
                              const QString &locationDisplay, const QString &paramId,
                              const QString &paramValue, const QString &paramDisplayName,
                              const QString &description);

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
