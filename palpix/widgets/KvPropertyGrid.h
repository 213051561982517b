#pragma once

#include <QWidget>

class QStackedLayout;

namespace orvo {
namespace palpix {
namespace common {

class KvProperties;
class KvPropertyModel;
class KvPropertyTreeView;

// The sensing editor's property page: one property table as a tree of
// sub-groups and properties with their editors, or a placeholder text while
// no table is shown.
class KvPropertyGrid : public QWidget
{
    Q_OBJECT

public:
    explicit KvPropertyGrid(QWidget *parent);
    ~KvPropertyGrid() override;

    // Shows the table, every sub-group expanded; null shows the placeholder.
    // The table is not owned and must stay alive while it is shown.
    void setProperties(KvProperties *properties);

    KvPropertyModel *model() const { return m_model; }
    KvPropertyTreeView *view() const { return m_view; }

signals:
    // Every refresh of the model: after an edit, a restore or
    // refreshProperties.
    void propertyValueChanged();

public slots:
    void collapseAll();
    void expandAll();
    // Shows the properties' present values, marks and errors.
    void refreshProperties();

private:
    KvPropertyModel *m_model = nullptr;
    KvPropertyTreeView *m_view = nullptr;
    QStackedLayout *m_pages = nullptr;
};

} // namespace common
} // namespace palpix
} // namespace orvo
