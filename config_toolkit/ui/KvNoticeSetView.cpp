/*
 * Shows notices in a four-column tree (type icon, fix button, description, location) above a
 * toolbar that holds one checkable filter per notice type. setNotices copies the given notices,
 * minus side effects, into a vector that each row points back into by position; every cell's
 * UserRole holds that position. Rows are grouped by type order and given fix-up menu buttons.
 * updateFilter hides rows whose type is unchecked and refits the narrow columns. A word-wrap
 * delegate wraps the Description column at a width fed from header resizes, view resizes and the
 * end of setNotices; filters and sort state persist through QSettings.
 */
#include "KvNoticeSetView.h"

#include "KvCustomSortTreeWidgetItem.h"
#include "KvUiHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

namespace orvo {
namespace config_toolkit {

namespace {

// Settings group shared by restoreSettings and saveSettings, so both read and write the same keys.
const char *const noticeSetViewGroup = "KvNoticeSetView";

// One icon for every fix-up.
QIcon noticeFixIcon() { return sharedThemeIcon(QString(), QStringLiteral(":/images/fix")); }

// Bounds-checked lookup used wherever a row or action carries a notice position: a position
// outside the vector throws std::out_of_range instead of indexing past the end.
const KvNotice &noticeAt(const std::vector<KvNotice> &notices, int index)
{
    // The negative test runs first, so the cast to size_t only ever sees values of zero or more.
    if (index < 0 || static_cast<size_t>(index) >= notices.size())
        throw std::out_of_range("no notice at this position");
    return notices[static_cast<size_t>(index)];
}

} // namespace

// --- word-wrap delegate ---

KvNoticeSetView::KvWordWrapDelegate::KvWordWrapDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

KvNoticeSetView::KvWordWrapDelegate::~KvWordWrapDelegate() = default;

void KvNoticeSetView::KvWordWrapDelegate::paint(QPainter *painter,
                                                const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    // The base class paints the cell first; the grid lines are drawn over it, and save/restore
    // keeps the pen change from reaching later painting.
    QStyledItemDelegate::paint(painter, option, index);
    // A light grid between the cells, with no line after the last column.
    painter->save();
    // Width 0 gives a cosmetic pen, one pixel wide at any scale.
    painter->setPen(QPen(QBrush(Qt::lightGray, Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap,
                         Qt::BevelJoin));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    // With four columns, only columns 0 to 2 get a right edge, so the last column has no line
    // along the view's border.
    if (index.model() && index.column() < index.model()->columnCount(QModelIndex()) - 1)
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

QSize KvNoticeSetView::KvWordWrapDelegate::sizeHint(const QStyleOptionViewItem &option,
                                                    const QModelIndex &index) const
{
    // Only columns given a width through setColumnWidth wrap; every other column keeps the style's
    // ordinary one-line hint.
    const auto found = m_wrapWidths.constFind(index.column());
    if (found == m_wrapWidths.constEnd())
        return QStyledItemDelegate::sizeHint(option, index);
    // The style wraps the text at the rectangle's width; the height it
    // answers is then that of the wrapped text.
    QStyleOptionViewItem wrapped(option);
    // The largest int as height leaves the height unbounded, so only the width decides where lines
    // break.
    wrapped.rect = QRect(0, 0, *found, 2147483647);
    return QStyledItemDelegate::sizeHint(wrapped, index);
}

void KvNoticeSetView::KvWordWrapDelegate::setColumnWidth(int column, int width)
{
    // A later call for the same column replaces the width, and the signal makes the view ask every
    // row for its height again.
    m_wrapWidths.insert(column, width);
    emit sizeHintChanged(QModelIndex());
}

int KvNoticeSetView::KvWordWrapDelegate::columnWidth(int column) const
{
    // -1 means no width is stored, which never equals a real section size, so the first header
    // resize after clearColumnWidths always stores one.
    return m_wrapWidths.value(column, -1);
}

// Emits nothing; setNotices stores a width again once its rows are built.
void KvNoticeSetView::KvWordWrapDelegate::clearColumnWidths() { m_wrapWidths.clear(); }

// --- the view ---

KvNoticeSetView::KvNoticeSetView(QWidget *parent)
    : QWidget(parent), m_notices(std::make_unique<std::vector<KvNotice>>()),
      m_toolbar(new QToolBar(tr("Filter"))), m_tree(new QTreeWidget(this))
{
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Stays hidden until addNoticeType adds the first filter.
    m_toolbar->hide();

    m_tree->setObjectName(QStringLiteral("TEST_VIEW"));
    m_tree->setIndentation(0);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Four columns, matching sections 0 to 3 of noticeHeaderData and columns 0 to 3 of noticeData.
    m_tree->setColumnCount(4);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree owns the delegate; wordWrapDelegate casts the tree's delegate back to this type, so
    // it must not be replaced by another kind.
    m_tree->setItemDelegate(new KvWordWrapDelegate(m_tree));
    m_tree->setWordWrap(true);
    QStringList labels;
    for (int section = 0; section < 4; ++section)
        labels << noticeHeaderData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    m_tree->setHeaderLabels(labels);
    QHeaderView *header = m_tree->header();
    header->setMinimumSectionSize(16);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Only the Description column stretches, so it alone takes up width changes and its rows
    // rewrap.
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    header->setDefaultAlignment(Qt::AlignLeft);
    // Qt's header starts descending, which would put the mildest kinds first
    // and equal rows in reverse list order; start as restoreSettings does
    // when nothing is stored.
    header->setSortIndicator(0, Qt::AscendingOrder);
    m_tree->setSortingEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_tree);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &KvNoticeSetView::doubleClicked);
    // The header stretches the Description column only after the view's own
    // resize (and whenever the other columns fit new contents), so the width
    // read in resizeEvent is the old one; the rows follow the column's width
    // as it really becomes. setNotices takes the width once at its end, after
    // the other columns have fitted the new rows.
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        KvWordWrapDelegate *delegate = wordWrapDelegate();
        // Skipped while setNotices rebuilds the rows, and skipped when the width is unchanged, so
        // each real change triggers one relayout.
        if (section == 2 && !m_settingNotices && delegate->columnWidth(2) != size)
            delegate->setColumnWidth(2, size);
    });
}

KvNoticeSetView::~KvNoticeSetView() = default;

KvNoticeSetView::KvWordWrapDelegate *KvNoticeSetView::wordWrapDelegate() const
{
    // A static_cast is enough because the constructor installed a KvWordWrapDelegate.
    return static_cast<KvWordWrapDelegate *>(m_tree->itemDelegate());
}

void KvNoticeSetView::addNoticeType(const KvNoticeType &type)
{
    // The text shows the count in the current notices; setNotices rewrites it whenever the notices
    // change.
    auto *action = new QAction(filterActionText(type), this);
    action->setStatusTip(tr("Shows/Hides %1 notices.").arg(type.name));
    action->setIcon(noticeTypeIcon(type));
    // The type travels in the action's data; hiddenNoticeOrders, setNotices and restoreSettings
    // read it back from there.
    action->setData(QVariant::fromValue(type));
    action->setCheckable(true);
    // Checked means shown, so a newly added type starts visible.
    action->setChecked(true);
    connect(action, &QAction::triggered, this, &KvNoticeSetView::updateFilter);
    m_filterActions.append(action);
    m_toolbar->addAction(action);
    if (QWidget *button = m_toolbar->widgetForAction(action))
        button->setObjectName(QStringLiteral("TEST_FILTER"));
    if (m_toolbar->isHidden())
        m_toolbar->show();
}

QString KvNoticeSetView::filterActionText(const KvNoticeType &type) const
{
    const int count = noticeCountOfType(*m_notices, type);
    // Count 1 uses the singular name; 0, 2 and any other count use the plural.
    return tr("%1 %2").arg(QString::number(count), count == 1 ? type.name : type.pluralName);
}

QSet<int> KvNoticeSetView::hiddenNoticeOrders() const
{
    QSet<int> hidden;
    for (const QAction *action : m_filterActions) {
        if (!action->isChecked())
            hidden.insert(action->data().value<KvNoticeType>().order);
    }
    return hidden;
}

void KvNoticeSetView::setNotices(const std::vector<KvNotice> &notices)
{
    // Keeps the sectionResized handler from storing widths while the columns fit the new rows.
    m_settingNotices = true;
    const KvNoticeType &sideEffect = sideEffectNoticeType();
    std::vector<KvNotice> shown;
    shown.reserve(notices.size());
    for (const KvNotice &notice : notices) {
        // Side-effect notices are never shown in this view, nor counted in the filter labels.
        if (!notice.type.sameKind(sideEffect))
            shown.push_back(notice);
    }
    *m_notices = std::move(shown);

    for (QAction *action : qAsConst(m_filterActions))
        action->setText(filterActionText(action->data().value<KvNoticeType>()));

    KvWordWrapDelegate *delegate = wordWrapDelegate();
    // The old rows' width is dropped; the new one is taken once at the end.
    delegate->clearColumnWidths();

    // A focused button of a row about to go would hand its focus on through
    // every row still there.
    QWidget *focused = QApplication::focusWidget();
    if (focused && (focused == m_tree || m_tree->isAncestorOf(focused)))
        focused->clearFocus();
    m_tree->selectionModel()->clear();
    // The fix buttons are taken off every row before the rows themselves are cleared.
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_tree->topLevelItem(row);
        for (int column = 0; column < m_tree->columnCount(); ++column)
            m_tree->removeItemWidget(item, column);
    }
    m_tree->clear();

    // A scroll bar coming and going while rows are added would change the viewport width and so
    // resize the stretched column.
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Kind by kind, most severe first, each kind in list order.
    std::vector<int> positions(m_notices->size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<int>(i);
    // Ascending order puts the most severe kinds first; the stable sort keeps list order within a
    // kind, e.g. orders 2, 0, 2, 1 give positions 1, 3, 0, 2.
    std::stable_sort(positions.begin(), positions.end(), [this](int a, int b) {
        return (*m_notices)[static_cast<size_t>(a)].type.order
            < (*m_notices)[static_cast<size_t>(b)].type.order;
    });

    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<int>(positions.size()));
    std::vector<std::tuple<QPushButton *, int, QTreeWidgetItem *>> buttons;
    for (const int i : positions) {
        const KvNotice &notice = (*m_notices)[static_cast<size_t>(i)];
        // The item keeps a pointer to the vector; assigning into *m_notices keeps that vector's
        // address the same across calls.
        auto *item = new KvCustomSortTreeWidgetItem(m_notices.get(), nullptr);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        // Every column stores the position, so a double click on any column finds the notice.
        item->setData(0, Qt::UserRole, i);
        item->setIcon(0, noticeTypeIcon(notice.type));
        item->setData(1, Qt::UserRole, i);
        if (!notice.fixups.empty()) {
            auto *button = new QPushButton(m_tree);
            button->setIcon(noticeFixIcon());
            button->setIconSize(QSize(16, 16));
            button->setStyleSheet(QStringLiteral("text-align:left;padding:4;"));
            button->setAutoFillBackground(true);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            auto *menu = new QMenu(button);
            for (size_t k = 0; k < notice.fixups.size(); ++k) {
                auto *action = new QAction(notice.fixups[k]->description(), menu);
                // The action carries both the notice position and the fix-up position, which
                // performFixup reads back.
                action->setData(i);
                action->setProperty("fixup_index", static_cast<int>(k));
                connect(action, &QAction::triggered, this, &KvNoticeSetView::performFixup);
                menu->addAction(action);
            }
            button->setMenu(menu);
            // Buttons are attached only after addTopLevelItems, because setItemWidget needs the
            // item to be in the tree.
            buttons.emplace_back(button, 1, item);
        }
        item->setData(2, Qt::UserRole, i);
        item->setText(2, notice.message);
        item->setData(3, Qt::UserRole, i);
        item->setText(3, noticeData(*m_notices, i, 3, Qt::DisplayRole).toString());
        items.append(item);
    }

    m_tree->addTopLevelItems(items);
    for (const auto &button : buttons)
        m_tree->setItemWidget(std::get<2>(button), std::get<1>(button), std::get<0>(button));

    // Applies the current filter checks to the new rows and refits the narrow columns.
    updateFilter();

    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_settingNotices = false;
    // The flag is cleared first, and the width is read now that columns 0, 1 and 3 have fitted the
    // new rows.
    delegate->setColumnWidth(2, m_tree->columnWidth(2));
}

void KvNoticeSetView::updateFilter()
{
    const QSet<int> hidden = hiddenNoticeOrders();
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_tree->topLevelItem(row);
        const int i = item->data(0, Qt::UserRole).toInt();
        // The row's own position is read, not the row number, since sorting and hiding change row
        // numbers.
        item->setHidden(hidden.contains(noticeAt(*m_notices, i).type.order));
    }
    // The description stretches; the others fit what they show.
    m_tree->resizeColumnToContents(0);
    m_tree->resizeColumnToContents(1);
    m_tree->resizeColumnToContents(3);
}

void KvNoticeSetView::doubleClicked(QTreeWidgetItem *item, int column)
{
    // Reads the position from the clicked column; noticeAt throws if it is out of range.
    const int i = item->data(column, Qt::UserRole).toInt();
    emit gotoNotice(noticeAt(*m_notices, i));
}

void KvNoticeSetView::performFixup()
{
    // Only the fix-up menu actions made in setNotices are connected here.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int i = action->data().toInt();
    const int k = action->property("fixup_index").toInt();
    // A copy, so the callback below does not depend on m_notices, which a later setNotices
    // replaces.
    const KvNotice notice = noticeAt(*m_notices, i);
    if (k < 0 || static_cast<size_t>(k) >= notice.fixups.size())
        throw std::out_of_range("no fix-up at this position");
    // The shared pointer keeps the fix-up alive while it runs even if the notices are replaced
    // meanwhile.
    const std::shared_ptr<KvNoticeFixup> fixup = notice.fixups[static_cast<size_t>(k)];
    // An undoable fix-up keeps the callback with its undo command, which may
    // outlive the view.
    const QPointer<KvNoticeSetView> view(this);
    fixup->apply([view, notice] {
        if (view)
            emit view->gotoNotice(notice);
    });
}

void KvNoticeSetView::restoreSettings()
{
    // Settings are stored per organization name and application display name.
    QSettings settings(QCoreApplication::organizationName(),
                       QGuiApplication::applicationDisplayName());
    settings.beginGroup(QLatin1String(noticeSetViewGroup));
    const QStringList hiddenList = settings.value(QStringLiteral("filters")).toStringList();
    for (QAction *action : qAsConst(m_filterActions)) {
        const KvNoticeType type = action->data().value<KvNoticeType>();
        // A type is hidden only if its order is listed, so types added since the last save start
        // visible.
        action->setChecked(!hiddenList.contains(QString::number(type.order), Qt::CaseSensitive));
    }
    updateFilter();
    // With nothing stored this sorts column 0 in order 0, which is Qt::AscendingOrder, as the
    // constructor does.
    const int column = settings.contains(QStringLiteral("sortColumn"))
        ? settings.value(QStringLiteral("sortColumn")).toInt()
        : 0;
    const int order = settings.contains(QStringLiteral("sortOrder"))
        ? settings.value(QStringLiteral("sortOrder")).toInt()
        : 0;
    m_tree->sortByColumn(column, static_cast<Qt::SortOrder>(order));
    settings.endGroup();
}

void KvNoticeSetView::saveSettings()
{
    QSettings settings(QCoreApplication::organizationName(),
                       QGuiApplication::applicationDisplayName());
    settings.beginGroup(QLatin1String(noticeSetViewGroup));
    QStringList filters;
    // Hidden orders are saved as strings, the form restoreSettings compares them in.
    for (const int order : hiddenNoticeOrders())
        filters << QString::number(order);
    settings.setValue(QStringLiteral("filters"), filters);
    settings.setValue(QStringLiteral("sortColumn"), m_tree->sortColumn());
    settings.setValue(QStringLiteral("sortOrder"),
                      static_cast<int>(m_tree->header()->sortIndicatorOrder()));
    settings.endGroup();
}

void KvNoticeSetView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Stores column 2's width after the view's resize; if the header stretches the column
    // afterwards, the sectionResized handler stores the new width.
    wordWrapDelegate()->setColumnWidth(2, m_tree->columnWidth(2));
}

// --- notice-list helpers ---

QVariant KvNoticeSetView::noticeHeaderData(int section, Qt::Orientation orientation, int role)
{
    // Only horizontal display text is provided; any other role or orientation gets an empty
    // QVariant.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    switch (section) {
    case 0:
        return QCoreApplication::translate("QObject", "");
    case 1:
        return QCoreApplication::translate("QObject", "Fix");
    case 2:
        return QCoreApplication::translate("QObject", "Description");
    case 3:
        return QCoreApplication::translate("QObject", "Location");
    default:
        return QVariant();
    }
}

QVariant KvNoticeSetView::noticeData(const std::vector<KvNotice> &notices, int index, int column,
                                     int role)
{
    // Throws std::out_of_range for a bad position, before any column is looked at.
    const KvNotice &notice = noticeAt(notices, index);
    switch (column) {
    case 0:
        if (role == Qt::DecorationRole)
            return noticeTypeIcon(notice.type);
        // The order is the value column 0 sorts by.
        if (role == Qt::UserRole)
            return notice.type.order;
        break;
    case 1:
        if (role == Qt::DecorationRole && !notice.fixups.empty())
            return noticeFixIcon();
        // Column 1 sorts by whether the notice has any fix-up.
        if (role == Qt::UserRole)
            return !notice.fixups.empty();
        break;
    case 2:
        if (role == Qt::DisplayRole || role == Qt::UserRole)
            return notice.message;
        break;
    case 3:
        // A notice about nothing in particular has an empty place.
        if (role == Qt::DisplayRole || role == Qt::UserRole)
            return notice.location ? notice.location->displayName() : QString();
        break;
    default:
        break;
    }
    return QVariant();
}

int KvNoticeSetView::noticeCountOfType(const std::vector<KvNotice> &notices,
                                       const KvNoticeType &type)
{
    // Counts by sameKind, so all notices of the same kind as the given type are counted.
    return static_cast<int>(
        std::count_if(notices.begin(), notices.end(),
                      [&type](const KvNotice &notice) { return notice.type.sameKind(type); }));
}

bool KvNoticeSetView::containsNoticeType(const std::vector<KvNotice> &notices,
                                         const KvNoticeType &type)
{
    return std::any_of(notices.begin(), notices.end(),
                       [&type](const KvNotice &notice) { return notice.type.sameKind(type); });
}

KvNoticeType KvNoticeSetView::mostSevereNoticeType(const std::vector<KvNotice> &notices)
{
    // With no notices the answer is a type of order -1 with empty names.
    if (notices.empty())
        return KvNoticeType(-1, QString(), QString());
    const KvNoticeType *severe = &notices.front().type;
    for (const KvNotice &notice : notices) {
        // The lowest order is the most severe; the strict comparison keeps the first on ties, e.g.
        // orders 2, 1, 1 give the first notice of order 1.
        if (notice.type.order < severe->order)
            severe = &notice.type;
    }
    return *severe;
}

QString KvNoticeSetView::noticesToHtml(const std::vector<KvNotice> &notices, int limit)
{
    // Kinds of one order share a group; a group keeps the list's order.
    std::map<int, std::vector<const KvNotice *>> groups;
    for (const KvNotice &notice : notices)
        groups[notice.type.order].push_back(&notice);

    // Side effects follow from the other findings; they are only worth
    // listing when there is nothing else.
    const int sideEffectOrder = sideEffectNoticeType().order;
    QString html;
    int listed = 0;
    for (const auto &group : groups) {
        // A side-effect group is dropped only when other groups exist; a list of side effects
        // alone is listed in full.
        if (group.first == sideEffectOrder && groups.size() > 1)
            continue;
        for (const KvNotice *notice : group.second) {
            // A negative limit lists everything; limit 0 writes only the summary. The summary
            // appears only when a notice beyond the limit exists: limit 2 with 5 notices lists
            // two, then "2 of 5"; limit 2 with exactly 2 lists both and adds nothing.
            if (limit >= 0 && listed == limit) {
                // With one group the kind's own plural name is used; with several, the generic
                // word.
                const QString kind = groups.size() == 1
                    ? notice->type.pluralName.toLower()
                    : QCoreApplication::translate("QObject", "notices");
                // One pass over the pattern, so that a "%" in a title or
                // message is never taken for a placeholder.
                html += QCoreApplication::translate("QObject", "<p>...(%1 of %2 %3 displayed)</p>")
                            .arg(QString::number(limit),
                                 QString::number(static_cast<qulonglong>(notices.size())), kind);
                return html;
            }
            // Each notice becomes one paragraph of its type name and message.
            html += QCoreApplication::translate("QObject", "<p>%1: %2</p>")
                        .arg(notice->type.name, notice->message);
            ++listed;
        }
    }
    return html;
}

} // namespace config_toolkit
} // namespace orvo
