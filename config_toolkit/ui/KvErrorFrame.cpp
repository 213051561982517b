/*
 * Wraps one widget in a QFrame that switches between no frame and a styled panel with a red border
 * taken from a shared style sheet.
 */
#include "KvErrorFrame.h"

#include <QHBoxLayout>
#include <QString>

namespace orvo {
namespace config_toolkit {

namespace errorframe {

const QString &errorStyleSheet()
{
    // Built on the first call and shared by every frame.
    static const QString sheet = QStringLiteral(".QFrame {border: 1px solid red}");
    return sheet;
}

} // namespace errorframe

KvErrorFrame::KvErrorFrame(QWidget *widget, QWidget *parent) : QFrame(parent)
{
    auto *layout = new QHBoxLayout(this);
    // Without margins or spacing, a valid frame takes no room beyond its widget.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(widget);
}

void KvErrorFrame::setValid(bool valid)
{
    m_valid = valid;
    if (valid) {
        setFrameStyle(QFrame::NoFrame);
        setStyleSheet(QString());
    } else {
        setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        setStyleSheet(errorframe::errorStyleSheet());
    }
}

} // namespace config_toolkit
} // namespace orvo
