#pragma once

#include "config_toolkit/KvNotice.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QResizeEvent;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvo {
namespace config_toolkit {

// The "Notice List" panel of the editor's windows: one row per notice with
// its kind's icon, a button with the notice's fix-ups, the message and the
// place it is about. Kinds registered with addNoticeType get a filter button
// that counts their notices and hides or shows their rows. Double-clicking a
// row asks the window to go to the notice's owner (gotoNotice).
//
// The static helpers describe the notice table (header texts, the data of a
// notice per column and role) and summarise notice lists, for the view and
// for message boxes.
class KvNoticeSetView : public QWidget
{
    Q_OBJECT

public:
    // Wraps the text of the columns it is given a width for at that width,
    // so that a row grows to the height of its wrapped message, and draws a
    // light grey grid between the cells.
    class KvWordWrapDelegate : public QStyledItemDelegate
    {
    public:
        explicit KvWordWrapDelegate(QObject *parent);
        ~KvWordWrapDelegate() override;

        void paint(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const override;
        QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

        // Stores the width and has the view lay out every row again.
        void setColumnWidth(int column, int width);
        // The stored width, -1 when there is none.
        int columnWidth(int column) const;
        void clearColumnWidths();

    private:
        QHash<int, int> m_wrapWidths;
    };

    explicit KvNoticeSetView(QWidget *parent = nullptr);
    ~KvNoticeSetView() override;

    void addNoticeType(const KvNoticeType &type);
    // Shows these notices, side effects left out.
    void setNotices(const std::vector<KvNotice> &notices);

    // The filter and sort state, under "KvNoticeSetView" in the editor's
    // settings.
    void restoreSettings();
    void saveSettings();

    static QVariant noticeHeaderData(int section, Qt::Orientation orientation, int role);
    // The data of notice index in column for role; std::out_of_range when
    // index is not a position of the list.
    static QVariant noticeData(const std::vector<KvNotice> &notices, int index, int column,
                               int role);
    static int noticeCountOfType(const std::vector<KvNotice> &notices, const KvNoticeType &type);
    static bool containsNoticeType(const std::vector<KvNotice> &notices, const KvNoticeType &type);
    // The kind with the lowest order, the first of them on a tie; order -1
    // and no titles for an empty list.
    static KvNoticeType mostSevereNoticeType(const std::vector<KvNotice> &notices);
    // The notices as HTML paragraphs "<title>: <message>", most severe kind
    // first, at most limit of them when limit is 0 or more (then a line that
    // tells how many were shown). Side effects are left out unless nothing
    // else is listed. Messages are inserted as they are, markup included.
    static QString noticesToHtml(const std::vector<KvNotice> &notices, int limit);

signals:
    // Spelt out in full so that the meta-type system knows the argument
    // (queued connections, signal spies).
    void gotoNotice(orvo::config_toolkit::KvNotice notice);

public slots:
    void updateFilter();
    void doubleClicked(QTreeWidgetItem *item, int column);
    void performFixup();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString filterActionText(const KvNoticeType &type) const;
    QSet<int> hiddenNoticeOrders() const;
    KvWordWrapDelegate *wordWrapDelegate() const;

    // Kept at one address for the life of the view: the items sort through it.
    std::unique_ptr<std::vector<KvNotice>> m_notices;
    QToolBar *m_toolbar = nullptr;
    QTreeWidget *m_tree = nullptr;
    QVector<QAction *> m_filterActions;
    bool m_settingNotices = false;
};

} // namespace config_toolkit
} // namespace orvo
