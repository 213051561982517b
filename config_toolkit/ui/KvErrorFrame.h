#pragma once

#include <QFrame>

namespace orvo {
namespace config_toolkit {

// A frame around one input widget whose border turns red while the input is
// invalid.
//
// Deliberately no Q_OBJECT: the frame keeps QFrame's meta-object, so its
// class name is "QFrame" and the error style sheet's ".QFrame" selector (which
// matches that exact class only) reaches the frame and not the wrapped
// widget. A meta-object of its own would stop the border from showing.
class KvErrorFrame : public QFrame
{
public:
    // Wraps the widget in a margin-less layout. No look is applied yet: the
    // owner calls setValid right after construction.
    explicit KvErrorFrame(QWidget *widget, QWidget *parent = nullptr);

    // Valid: no frame and no style sheet; invalid: a plain styled panel
    // with a red border.
    void setValid(bool valid);

private:
    bool m_valid = true;
};

} // namespace config_toolkit
} // namespace orvo
