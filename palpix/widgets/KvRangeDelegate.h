#pragma once

#include <QStyledItemDelegate>

namespace orvo {
namespace palpix {
namespace common {

// Reserved for an editor of numbers within a range; it edits as Qt's
// standard delegate does.
class KvRangeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KvRangeDelegate(QObject *parent = nullptr);
};

} // namespace common
} // namespace palpix
} // namespace orvo
