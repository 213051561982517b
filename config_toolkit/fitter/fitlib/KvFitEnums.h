#pragma once

#include <QMetaEnum>
#include <QObject>
#include <QString>

#include <ostream>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// The namespace's meta-object carries the key names of the enums below: the
// device-data files spell values by those names.
Q_NAMESPACE

enum class KvFitSignalType { ANALOG = 0, DIGITAL = 1 };
Q_ENUM_NS(KvFitSignalType)

enum class KvFitDirection { INPUT = 0, OUTPUT = 1, IN_OUT = 2 };
Q_ENUM_NS(KvFitDirection)

enum class KvFitRegisterControl {
    FIRMWARE = 0,
    CLEAR = 1,
    HARDWARE = 2,
    WOX = 3,
    ROUTE_ENABLE = 4
};
Q_ENUM_NS(KvFitRegisterControl)

const QMetaEnum &signalTypeMetaEnum();
const QMetaEnum &directionMetaEnum();
const QMetaEnum &registerControlMetaEnum();

// Text to value: the key spelt exactly (case-sensitive); -1 and *ok false for
// any other text. Value to text: the key name, or empty for a value no key has.
int signalTypeFromString(const QString &text, bool *ok = nullptr);
QString signalTypeToString(int value);
int directionFromString(const QString &text, bool *ok = nullptr);
QString directionToString(int value);
int registerControlFromString(const QString &text, bool *ok = nullptr);
QString registerControlToString(int value);

// The exact-key lookup the readers share for any registered enum; unlike
// QMetaEnum::keyToValue it refuses a scoped "Class::KEY" spelling.
int enumKeyToValue(const QMetaEnum &metaEnum, const QString &text, bool *ok = nullptr);

// Writes a value of a registered enum as its key name, or as its decimal
// number when no key has it.
std::ostream &writeEnumKey(std::ostream &out, const QMetaEnum &metaEnum, int value);

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
