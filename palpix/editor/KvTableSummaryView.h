#pragma once

#include <QVector>
#include <QWidget>

class QLabel;

namespace orvo {
namespace palpix {

namespace common {
class KvProperties;
class KvProperty;
} // namespace common

// The custom view of one settings page of the sensing editor: the table's
// title and, per sub-group, a read-only form of its values. Editing happens
// in the page's parameter view; this view follows every change of the table.
class KvTableSummaryView : public QWidget
{
    Q_OBJECT

public:
    // The table is not owned and must outlive the view. The view's object
    // name is the table's element name, which names the page built on it.
    KvTableSummaryView(common::KvProperties *properties, QWidget *parent = nullptr);
    ~KvTableSummaryView() override;

    common::KvProperties *properties() const { return m_properties; }

public slots:
    // Shows each property's present value and visibility.
    void refresh();

private:
    struct Row
    {
        common::KvProperty *property;
        QLabel *name;
        QLabel *value;
    };

    common::KvProperties *m_properties;
    QVector<Row> m_rows;
};

} // namespace palpix
} // namespace orvo
