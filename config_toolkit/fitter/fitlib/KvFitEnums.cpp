/*
 * Reads and writes the fitter's enums by their key names through the namespace meta-object. Each
 * enum's QMetaEnum is looked up once by name and kept, and the per-enum string functions wrap two
 * shared linear scans over the keys.
 */
#include "KvFitEnums.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

namespace {

QMetaEnum namespaceEnum(const char *name)
{
    return staticMetaObject.enumerator(staticMetaObject.indexOfEnumerator(name));
}

// Scans the keys in order, so the first key with the value wins; directionToString(2) gives
// IN_OUT, and 7 gives an empty string.
QString keyOf(const QMetaEnum &metaEnum, int value)
{
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        if (metaEnum.value(i) == value)
            return QString::fromLatin1(metaEnum.key(i));
    }
    return QString();
}

} // namespace

const QMetaEnum &signalTypeMetaEnum()
{
    // A function-local static is initialized once, on first use, and thread-safely.
    static const QMetaEnum e = namespaceEnum("KvFitSignalType");
    return e;
}

const QMetaEnum &directionMetaEnum()
{
    static const QMetaEnum e = namespaceEnum("KvFitDirection");
    return e;
}

const QMetaEnum &registerControlMetaEnum()
{
    static const QMetaEnum e = namespaceEnum("KvFitRegisterControl");
    return e;
}

int enumKeyToValue(const QMetaEnum &metaEnum, const QString &text, bool *ok)
{
    // Compares UTF-8 bytes with each key exactly, so "digital" gives -1 for the signal type.
    const QByteArray utf8 = text.toUtf8();
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        if (utf8 == metaEnum.key(i)) {
            if (ok)
                *ok = true;
            return metaEnum.value(i);
        }
    }
    if (ok)
        *ok = false;
    return -1;
}

std::ostream &writeEnumKey(std::ostream &out, const QMetaEnum &metaEnum, int value)
{
    // valueToKey gives null for an unknown value, so direction 5 is written as 5.
    if (const char *key = metaEnum.valueToKey(value))
        return out << key;
    return out << value;
}

int signalTypeFromString(const QString &text, bool *ok)
{
    return enumKeyToValue(signalTypeMetaEnum(), text, ok);
}

QString signalTypeToString(int value) { return keyOf(signalTypeMetaEnum(), value); }

int directionFromString(const QString &text, bool *ok)
{
    return enumKeyToValue(directionMetaEnum(), text, ok);
}

QString directionToString(int value) { return keyOf(directionMetaEnum(), value); }

int registerControlFromString(const QString &text, bool *ok)
{
    return enumKeyToValue(registerControlMetaEnum(), text, ok);
}

QString registerControlToString(int value) { return keyOf(registerControlMetaEnum(), value); }

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
