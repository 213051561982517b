#pragma once

#include <QWidget>

class QStackedLayout;

namespace orvo {
namespace palpix {
namespace common {

class KvProperties;
class KvPropertyGrid;

// One settings page shown two ways on a stacked layout: its own form (the
// custom view, page 0) and the property grid over its table (the parameter
// view, page 1).
class KvExprViewWidget : public QWidget
{
    Q_OBJECT

public:
    KvExprViewWidget(QWidget *parent, QWidget *customView, KvProperties *properties);
    ~KvExprViewWidget() override;

    // 0: the custom view is shown; 1: the parameter view.
    int currentView() const { return m_currentView; }
    void setCurrentView(int view);

    QWidget *customView() const { return m_customView; }
    KvPropertyGrid *parameterView() const { return m_parameterView; }

private:
    KvProperties *m_properties;
    int m_currentView = 0;
    QWidget *m_customView;
    KvPropertyGrid *m_parameterView;
    QStackedLayout *m_pages;
};

} // namespace common
} // namespace palpix
} // namespace orvo
