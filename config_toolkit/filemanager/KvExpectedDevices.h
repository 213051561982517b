#pragma once

#include <QString>
#include <QStringList>

namespace orvo {
namespace config_toolkit {

// The devices the program that opened the editor expects a design to hold:
// given to new designs as the preselection and to the backend after a design
// is opened.
struct KvExpectedDevices
{
    QString mcu;
    QStringList companions;

    // The MCU first when there is one, then the companions in their order.
    QStringList toList() const
    {
        QStringList list;
        if (!mcu.isEmpty())
            list.append(mcu);
        list.append(companions);
        return list;
    }
};

} // namespace config_toolkit
} // namespace orvo
