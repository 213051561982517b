#pragma once

#include <QMap>
#include <QTabWidget>

class QAction;
class QMenu;

namespace orvo {
namespace palpix {
namespace common {

class KvExprViewWidget;
class KvProperties;

// Settings pages as tabs. A tab's context menu switches its page between
// the custom view and the parameter view; the first switch to a parameter
// view in a run asks the user to confirm, since editing parameters directly
// can produce a configuration that is not valid.
class KvTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit KvTabWidget(QWidget *parent);
    ~KvTabWidget() override;

    // Adds a page showing the custom view, with the property table as its
    // parameter view; returns the new tab's index.
    int addExprViewTab(QWidget *customView, const QString &title, KvProperties *properties);

public slots:
    void showContextMenu(const QPoint &pos);
    void selectCustomView();
    void selectExprView();

private:
    void selectView(int view);

    KvExprViewWidget *m_contextPage = nullptr;
    QMenu *m_menu;
    QAction *m_customViewAction;
    QAction *m_parameterViewAction;
    QMap<int, KvExprViewWidget *> m_pagesByTab;
};

} // namespace common
} // namespace palpix
} // namespace orvo
