#pragma once

#include <QComboBox>

namespace orvo {
namespace config_toolkit {

// A combo box that says when its popup is about to open (so that a receiver
// can refill it first) and opens the popup at least as wide as its widest
// entry.
class KvComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit KvComboBox(QWidget *parent = nullptr);

    void showPopup() override;

signals:
    void showingPopup();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // The closed box paints the current entry's icon.
    bool m_paintIcon = true;
    // Wheel events are dropped instead of changing the entry.
    bool m_blockWheel = false;
};

} // namespace config_toolkit
} // namespace orvo
