// The notice list panel on the offscreen platform: filter buttons and their
// counts, the stored filter and sort state, row order, fix-up menus and
// double clicks, driven by real clicks where a user would click.
#include "config_toolkit/ui/KvNoticeSetView.h"

#include "common/KvTestArtifacts.h"
#include "common/KvTestSettings.h"
#include "common/KvUiDriver.h"
#include "config_toolkit/KvNotice.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace noticeListViewTest {

using namespace orvo::config_toolkit;

class Place : public KvLocation
{
public:
    explicit Place(QString name) : m_name(std::move(name)) { }
    QString displayName() const override { return m_name; }
    QStringList path() const override { return { m_name }; }
    std::unique_ptr<KvLocation> clone() const override { return std::make_unique<Place>(m_name); }

private:
    QString m_name;
};

// Records that it was applied and keeps the callback, as an undo command
// would.
class RecordingFixup : public KvNoticeFixup
{
public:
    explicit RecordingFixup(QString description) : m_description(std::move(description)) { }
    void apply(std::function<void()> callback) override
    {
        ++applied;
        this->callback = std::move(callback);
    }
    QString description() const override { return m_description; }

    int applied = 0;
    std::function<void()> callback;

private:
    QString m_description;
};

KvNotice notice(const KvNoticeType &type, const QString &message, const QString &place = "Slider",
                std::vector<std::shared_ptr<KvNoticeFixup>> fixups = {})
{
    return KvNotice(type, place.isNull() ? nullptr : std::make_shared<Place>(place), message,
                    std::move(fixups));
}

class NoticeListView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh view sized 700 by 300; the tree is found by its object name, so a
        // renamed tree fails here rather than later with a null pointer.
        view = std::make_unique<KvNoticeSetView>();
        view->resize(700, 300);
        tree = view->findChild<QTreeWidget *>(QStringLiteral("TEST_VIEW"));
        // A fatal assertion in SetUp stops the test body from running, so no test touches a null
        // tree.
        ASSERT_NE(tree, nullptr);
    }

    // Registers the four kinds in this order, and the filter buttons follow it, as the expected
    // texts "Errors, Warnings, Tasks, Infos" show.
    void registerDesignKinds()
    {
        for (const KvNoticeType *type :
             { &errorNoticeType(), &warningNoticeType(), &taskNoticeType(), &infoNoticeType() })
            view->addNoticeType(*type);
    }

    // Reads the text of every tool button named TEST_FILTER in findChildren order. The count tests
    // compare this list against the registration order.
    QStringList filterTexts() const
    {
        QStringList texts;
        for (const QToolButton *button :
             view->findChildren<QToolButton *>(QStringLiteral("TEST_FILTER")))
            texts << button->text();
        return texts;
    }

    // Matches by suffix, so "Warnings" finds "2 Warnings", and "Error" finds "1 Error" but not "0
    // Errors". The result is nullptr when no button matches, which callers must check.
    QToolButton *filterButton(const QString &title) const
    {
        for (QToolButton *button :
             view->findChildren<QToolButton *>(QStringLiteral("TEST_FILTER"))) {
            if (button->text().endsWith(QLatin1Char(' ') + title))
                return button;
        }
        return nullptr;
    }

    // The messages of the rows as they are shown, top to bottom; hidden rows
    // are left out.
    QStringList shownMessages() const
    {
        QStringList messages;
        // Rows hidden by a filter stay in the tree. They are skipped here, so the count of shown
        // rows can be lower than topLevelItemCount.
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            if (!tree->topLevelItem(row)->isHidden())
                messages << tree->topLevelItem(row)->text(2);
        }
        return messages;
    }

    // Clicks a header section as a user would. The x position is the section's start in viewport
    // coordinates plus half its width, for example 0 + 120 / 2 = 60 for a first section 120 pixels
    // wide.
    void clickHeader(int section)
    {
        QHeaderView *header = tree->header();
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    // Declared before view, so it is destroyed after the view. Any settings the view writes while
    // being torn down still land in this folder.
    kvtest::KvScopedSettingsFolder temporarySettings;
    std::unique_ptr<KvNoticeSetView> view;
    // Owned by view through its child tree; re-read whenever view is replaced.
    QTreeWidget *tree = nullptr;
};

// The bar is hidden while no kind is registered. The counts use the singular only for exactly one
// notice, so zero reads "0 Errors".
TEST_F(NoticeListView, FilterButtonsCountTheirKind)
{
    auto *toolbar = view->findChild<QToolBar *>();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isHidden());
    registerDesignKinds();
    EXPECT_FALSE(toolbar->isHidden());
    EXPECT_EQ(filterTexts(), QStringList({ "0 Errors", "0 Warnings", "0 Tasks", "0 Infos" }));
    EXPECT_EQ(filterButton("Errors")->defaultAction()->statusTip(), "Shows/Hides Error notices.");

    // Five notices, one of them a side effect. The side effect is counted under no button and gets
    // no row, which leaves four rows and the counts 1, 2, 0, 1.
    view->setNotices({ notice(warningNoticeType(), "w1"), notice(errorNoticeType(), "e1"),
                       notice(sideEffectNoticeType(), "s1"), notice(warningNoticeType(), "w2"),
                       notice(infoNoticeType(), "i1") });
    EXPECT_EQ(filterTexts(), QStringList({ "1 Error", "2 Warnings", "0 Tasks", "1 Info" }));
    // Side effects get no row.
    EXPECT_EQ(tree->topLevelItemCount(), 4);

    // A second setNotices replaces the first list rather than adding to it. The rows drop to zero
    // and every count returns to zero.
    view->setNotices(
        { notice(sideEffectNoticeType(), "s1"), notice(sideEffectNoticeType(), "s2") });
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(filterTexts(), QStringList({ "0 Errors", "0 Warnings", "0 Tasks", "0 Infos" }));
}

TEST_F(NoticeListView, OnlyTheToolkitsSideEffectKindIsDropped)
{
    // Order 50 under another title is a kind of its own and keeps its rows.
    const KvNoticeType consequence(50, QStringLiteral("Consequence"),
                                   QStringLiteral("Consequences"));
    // Error sorts before the order-50 kind because the default sort is by order ascending and
    // errors have order 10. The side-effect notice is the only one dropped.
    view->setNotices({ notice(sideEffectNoticeType(), "dropped"), notice(consequence, "kept"),
                       notice(errorNoticeType(), "e1") });
    EXPECT_EQ(shownMessages(), QStringList({ "e1", "kept" }));
    // No kind registered (the configuration window's case): no filter bar.
    view->show();
    // isVisible rather than isHidden, because the view itself is shown now and only the bar must
    // stay invisible.
    EXPECT_FALSE(view->findChild<QToolBar *>()->isVisible());
}

TEST_F(NoticeListView, UncheckedFilterIsStoredAndRestored)
{
    registerDesignKinds();
    const std::vector<KvNotice> notices { notice(errorNoticeType(), "e1"),
                                          notice(warningNoticeType(), "w1"),
                                          notice(warningNoticeType(), "w2"),
                                          notice(taskNoticeType(), "t1") };
    view->setNotices(notices);
    view->show();
    // The header click below needs a laid-out, exposed window to hit the right section.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));

    // Nothing stored yet: every filter on, most severe first.
    view->restoreSettings();
    // With nothing stored, every filter is on and the rows are sorted by column 0, ascending.
    EXPECT_EQ(shownMessages(), QStringList({ "e1", "w1", "w2", "t1" }));
    EXPECT_EQ(tree->sortColumn(), 0);
    EXPECT_EQ(tree->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    QToolButton *warnings = filterButton("Warnings");
    ASSERT_NE(warnings, nullptr);
    // A real click on the checkable button unchecks it and hides the warning rows, leaving e1 and
    // t1 shown.
    QTest::mouseClick(warnings, Qt::LeftButton);
    EXPECT_FALSE(warnings->isChecked());
    EXPECT_EQ(shownMessages(), QStringList({ "e1", "t1" }));

    // The test does not assume which direction one click gives. The stored order is compared with
    // whatever the header then shows.
    clickHeader(2);
    view->saveSettings();
    {
        // Opens the same organization and display-name scope, and the same group, that the view is
        // expected to write to.
        QSettings settings(QCoreApplication::organizationName(),
                           QGuiApplication::applicationDisplayName());
        settings.beginGroup(QStringLiteral("KvNoticeSetView"));
        // The stored list holds the orders of the unchecked kinds as strings. Only warnings, order
        // 20, were unchecked here, so the list is {"20"}.
        EXPECT_EQ(settings.value(QStringLiteral("filters")).toStringList(), QStringList({ "20" }));
        EXPECT_EQ(settings.value(QStringLiteral("sortColumn")).toInt(), 2);
        EXPECT_EQ(settings.value(QStringLiteral("sortOrder")).toInt(),
                  int(tree->header()->sortIndicatorOrder()));
    }

    // A new view takes the state back.
    view = std::make_unique<KvNoticeSetView>();
    // Replacing the view deleted the old tree, so the pointer must be looked up again before use.
    tree = view->findChild<QTreeWidget *>(QStringLiteral("TEST_VIEW"));
    registerDesignKinds();
    view->setNotices(notices);
    view->restoreSettings();
    EXPECT_FALSE(filterButton("Warnings")->isChecked());
    EXPECT_TRUE(filterButton("Error")->isChecked());
    // Unchecked kinds still have rows. Four rows exist, but only two are shown.
    EXPECT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->sortColumn(), 2);
    // Contains rather than order, because the restored sort direction is whichever one the header
    // click produced.
    EXPECT_EQ(shownMessages().size(), 2);
    EXPECT_TRUE(shownMessages().contains("e1"));
    EXPECT_TRUE(shownMessages().contains("t1"));
}

// label names the test instance; column and order go to sortByColumn; expected lists row positions
// top to bottom.
struct SortCase
{
    const char *label;
    int column;
    Qt::SortOrder order;
    QStringList expected;
};

// Rows collate by the default locale. Qt compares plainly, without numeric
// runs, in the C locale that build machines often run in, so the sort
// tests name a locale of their own.
class NoticeListSort : public NoticeListView, public ::testing::WithParamInterface<SortCase>
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so the view and its rows are built under this locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        NoticeListView::SetUp();
    }
    // m_locale was default-constructed before SetUp changed the default, so this puts back the
    // locale the test started with.
    void TearDown() override { QLocale::setDefault(m_locale); }

private:
    QLocale m_locale;
};

TEST_P(NoticeListSort, RowsFollowTheColumnsText)
{
    const KvNoticeType minor(100, QStringLiteral("Minor"), QStringLiteral("Minors"));
    // One fix-up object is shared by rows 1 and 4. Only its presence matters for the Fix column.
    std::vector<std::shared_ptr<KvNoticeFixup>> fix { std::make_shared<RecordingFixup>("fix") };
    // Messages are unique per row so that the order is plain to read; the
    // "same" rows share their text in the sorted column.
    view->setNotices({
        notice(minor, "Pin 100", "Pad 9"),
        notice(warningNoticeType(), "Pin 9", "Pad 10", fix),
        notice(errorNoticeType(), "Pin 10", QString()),
        notice(warningNoticeType(), "same", "Pad 100"),
        notice(errorNoticeType(), "same", "Pad 9", fix),
    });
    // Sorts directly rather than by header click, so both directions can be chosen without
    // depending on which direction a click gives.
    tree->sortByColumn(GetParam().column, GetParam().order);
    QStringList rows;
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
        rows << QString::number(tree->topLevelItem(row)->data(0, Qt::UserRole).toInt());
    // Examples: by Description, "Pin 9" (1) comes before "Pin 10" (2), which comes before "Pin
    // 100" (0), because digit runs compare by value. By Location, the empty place of row 2 comes
    // first, then "Pad 9" (0, 4), "Pad 10" (1) and "Pad 100" (3). Descending by kind reverses ties
    // too, giving 3 before 1.
    EXPECT_EQ(rows, GetParam().expected);
}

// Rows are named by their list position (0 "Pin 100" minor, 1 "Pin 9"
// warning with a fix, 2 "Pin 10" error without a place, 3 "same" warning,
// 4 "same" error with a fix).
INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeListSort,
    ::testing::Values(
        // Orders compare as numbers: 10, 20, then 100; ties in list order.
        SortCase { "KindAscending", 0, Qt::AscendingOrder, { "2", "4", "1", "3", "0" } },
        SortCase { "KindDescending", 0, Qt::DescendingOrder, { "0", "3", "1", "4", "2" } },
        // Without fix-ups first.
        SortCase { "FixAscending", 1, Qt::AscendingOrder, { "0", "2", "3", "1", "4" } },
        // Digits by value; equal messages keep the list's order.
        SortCase { "DescriptionAscending", 2, Qt::AscendingOrder, { "1", "2", "0", "3", "4" } },
        // No place sorts as an empty text, before every name.
        SortCase { "LocationAscending", 3, Qt::AscendingOrder, { "2", "0", "4", "1", "3" } }),
    [](const ::testing::TestParamInfo<SortCase> &info) { return std::string(info.param.label); });

TEST_F(NoticeListView, DoubleClickAfterResortGoesToThatRowsNotice)
{
    view->setNotices({ notice(errorNoticeType(), "b error", "Slider 1"),
                       notice(warningNoticeType(), "a warning", "Button 2"),
                       notice(errorNoticeType(), "c error", QString()) });
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Counts gotoNotice emissions; each carries the notice of the double-clicked row.
    QSignalSpy spy(view.get(), &KvNoticeSetView::gotoNotice);

    // One click sorts by Description. The expected order is then derived from the indicator,
    // because the test does not fix the direction.
    clickHeader(2); // by Description
    ASSERT_EQ(tree->sortColumn(), 2);
    const QStringList expected = tree->header()->sortIndicatorOrder() == Qt::AscendingOrder
        ? QStringList({ "a warning", "b error", "c error" })
        : QStringList({ "c error", "b error", "a warning" });
    ASSERT_EQ(shownMessages(), expected);

    // Every cell of the top row, the Location cell of the notice without a
    // place included.
    for (const int column : { 0, 2, 3 }) {
        const QRect cell = tree->visualRect(tree->model()->index(0, column));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
        // The single click before the double click leaves the row selected first. Each cell must
        // still give exactly one emission.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
        // takeFirst below empties the spy, so every column starts again from zero emissions.
        ASSERT_EQ(spy.count(), 1) << column;
        EXPECT_EQ(spy.takeFirst().at(0).value<KvNotice>().message, expected.first()) << column;
    }
}

TEST_F(NoticeListView, SecondOfThreeFixupsRunsFromTheButtonsMenu)
{
    // The driver answers the menu that the button's click opens.
    kvtest::KvUiDriver driver;
    auto first = std::make_shared<RecordingFixup>("First");
    auto second = std::make_shared<RecordingFixup>("Second");
    auto third = std::make_shared<RecordingFixup>("Third");
    view->setNotices({ notice(errorNoticeType(), "plain"),
                       notice(warningNoticeType(), "fixable", "Slider 3", { first, second, third }),
                       notice(errorNoticeType(), "other", "Slider 4",
                              { std::make_shared<RecordingFixup>("Elsewhere") }) });
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QPushButton *button = nullptr;
    // The row is found by its message because the default sort may have moved it. The button sits
    // in the Fix column, column 1, as an item widget.
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        if (tree->topLevelItem(row)->text(2) == "fixable")
            button = qobject_cast<QPushButton *>(tree->itemWidget(tree->topLevelItem(row), 1));
    }
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // Held in a unique_ptr so it can be destroyed before the view at the end of the test.
    auto spy = std::make_unique<QSignalSpy>(view.get(), &KvNoticeSetView::gotoNotice);

    // The choice is registered before the click. Afterwards pending() reports it used, and seen()
    // records one menu with the three descriptions in list order.
    driver.chooseMenu(QStringLiteral("Second"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(driver.pending(), 0);
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen()[0].kind, "menu");
    EXPECT_EQ(driver.seen()[0].entries, QStringList({ "First", "Second", "Third" }));
    // Only the chosen entry's fix-up is applied, and only once.
    EXPECT_EQ(first->applied, 0);
    EXPECT_EQ(second->applied, 1);
    EXPECT_EQ(third->applied, 0);

    // The fix-up decides when to go to the notice: at each redo and undo.
    EXPECT_EQ(spy->count(), 0);
    ASSERT_TRUE(second->callback);
    second->callback();
    second->callback();
    ASSERT_EQ(spy->count(), 2);
    // The emitted notice is the whole notice, with its location and all three fix-ups, not just
    // its message.
    const KvNotice sent = spy->at(1).at(0).value<KvNotice>();
    EXPECT_EQ(sent.message, "fixable");
    ASSERT_NE(sent.location, nullptr);
    EXPECT_EQ(sent.location->displayName(), "Slider 3");
    EXPECT_EQ(sent.fixups.size(), 3u);

    // An undo command may keep the callback after the view has gone.
    spy.reset();
    // With the spy and the view gone, calling the kept callback must not touch the deleted view.
    view.reset();
    second->callback();
    // The kept callback holds the notice, which holds this fix-up.
    second->callback = nullptr;
}

TEST_F(NoticeListView, NoticeWithoutPlaceShowsAnEmptyLocation)
{
    // QString() makes the helper pass no location at all.
    view->setNotices({ notice(errorNoticeType(), "global", QString()) });
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // Column 3 shows empty text instead of a placeholder; column 2 still carries the message.
    EXPECT_EQ(tree->topLevelItem(0)->text(3), "");
    EXPECT_EQ(tree->topLevelItem(0)->text(2), "global");
}

// Only rows whose notice has fix-ups get a push button in column 1. Its menu lists the
// descriptions in the notice's order, and the button shows an icon but no text.
TEST_F(NoticeListView, OnlyNoticesWithFixupsHaveAButton)
{
    auto first = std::make_shared<RecordingFixup>("First");
    auto second = std::make_shared<RecordingFixup>("Second");
    auto third = std::make_shared<RecordingFixup>("Third");
    view->setNotices({ notice(errorNoticeType(), "plain"),
                       notice(errorNoticeType(), "fixable", "Slider", { first, second, third }) });
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->itemWidget(tree->topLevelItem(0), 1), nullptr);
    auto *button = qobject_cast<QPushButton *>(tree->itemWidget(tree->topLevelItem(1), 1));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    QStringList entries;
    for (const QAction *action : button->menu()->actions())
        entries << action->text();
    EXPECT_EQ(entries, QStringList({ "First", "Second", "Third" }));
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_FALSE(button->icon().isNull());
}

TEST_F(NoticeListView, LongMessagesWrapAtTheDescriptionsWidth)
{
    const QString message = QStringLiteral("a long message that needs several lines when the "
                                           "notice list is narrow and one when it is wide");
    // Handed over before the view is shown, as a window does on start.
    view->setNotices({ notice(errorNoticeType(), "short"), notice(errorNoticeType(), message) });
    view->resize(1400, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Events are processed before measuring, so the relayout after each resize has taken effect.
    const auto rowHeights = [this] {
        QCoreApplication::processEvents();
        return std::make_pair(tree->visualItemRect(tree->topLevelItem(0)).height(),
                              tree->visualItemRect(tree->topLevelItem(1)).height());
    };
    const auto wide = rowHeights();
    // At 1400 pixels the long message fits on one line, so both rows have the same height.
    EXPECT_EQ(wide.second, wide.first);
    view->resize(300, 300);
    const auto narrow = rowHeights();
    EXPECT_EQ(narrow.first, wide.first);
    // At 300 pixels the long row wraps to more than two single-line heights, while the short row
    // keeps its height.
    EXPECT_GT(narrow.second, 2 * narrow.first);
    view->resize(1400, 300);
    // Widening again returns both heights exactly to the wide values, so wrapping follows the
    // current width both ways.
    EXPECT_EQ(rowHeights(), wide);
}

TEST_F(NoticeListView, Screenshot)
{
    registerDesignKinds();
    view->setNotices(
        { notice(errorNoticeType(), "Slider 1 needs at least 3 pins but has 2.", "Slider 1",
                 { std::make_shared<RecordingFixup>("Add a pin") }),
          notice(warningNoticeType(), "Button 2 is not connected to any pin.", "Button 2"),
          notice(errorNoticeType(), "The scan period is shorter than one scan of all widgets.",
                 QString()),
          notice(infoNoticeType(), "Proximity sensing is off.", "Configuration") });
    // Nothing has been stored in the temporary settings folder, so the screenshot shows every
    // filter on and the default sort.
    view->restoreSettings();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QCoreApplication::processEvents();
    // The image is saved as a test artifact; nothing is compared against it.
    kvtest::saveArtifactImage(view->grab().toImage(), "notice_view/notices.png");
}

} // namespace noticeListViewTest
