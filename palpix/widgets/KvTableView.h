#pragma once

#include <QTableView>

namespace orvo {
namespace palpix {
namespace common {

// Reserved for the table views of the sensing pages; a plain table view.
class KvTableView : public QTableView
{
    Q_OBJECT

public:
    explicit KvTableView(QWidget *parent = nullptr);
};

} // namespace common
} // namespace palpix
} // namespace orvo
