#pragma once

#include <QByteArray>

// Builders of sensing configuration texts of a given shape (many electrodes,
// large touchpads), shared by the loader's tests and its benchmark.
namespace kvtest {

inline QByteArray electrodes(const char *kind, const char *stem, int count)
{
    QByteArray xml;
    for (int i = 0; i < count; ++i)
        xml += QByteArray("<Electrode id=\"") + stem + QByteArray::number(i) + "\" kind=\"" + kind
            + "\"/>";
    return xml;
}

// An MCV touchpad with Rx0.. columns and Tx0.. rows.
inline QByteArray touchpad(const QByteArray &name, int columns, int rows)
{
    return "<Widget id=\"" + name + "\" type=\"MCV_TOUCHPAD\"><Electrodes>"
        + electrodes("Column", "Rx", columns) + electrodes("Row", "Tx", rows)
        + "</Electrodes></Widget>";
}

} // namespace kvtest
