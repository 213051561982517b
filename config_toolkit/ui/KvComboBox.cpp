/*
 * Extends QComboBox with a signal sent before the popup opens, a popup at least as wide as its
 * widest entry, and two flags that paint the closed box without its icon and swallow wheel events.
 */
#include "KvComboBox.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

namespace orvo {
namespace config_toolkit {

KvComboBox::KvComboBox(QWidget *parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void KvComboBox::showPopup()
{
    emit showingPopup();
    // After the signal: a receiver may have refilled the entries.
    view()->setMinimumWidth(view()->sizeHintForColumn(0));
    QComboBox::showPopup();
}

void KvComboBox::paintEvent(QPaintEvent *event)
{
    if (m_paintIcon) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With the icon cleared from the option, the style paints the frame and the label as text
    // only.
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void KvComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_blockWheel) {
        // Accepting the event also keeps it from reaching the parent, so a scroll area under the
        // box does not scroll.
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace config_toolkit
} // namespace orvo
