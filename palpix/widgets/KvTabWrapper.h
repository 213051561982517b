#pragma once

#include <QWidget>

namespace orvo {
namespace palpix {
namespace common {

// Reserved for a frame around a page of the tab widget; a plain widget.
class KvTabWrapper : public QWidget
{
    Q_OBJECT

public:
    explicit KvTabWrapper(QWidget *parent = nullptr);
};

} // namespace common
} // namespace palpix
} // namespace orvo
