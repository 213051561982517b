// The new-design dialog on the offscreen platform: its layout, the checks in
// place (red frames and the two accept messages), the refills around the
// user's own picks, the companion filter and what the browse buttons do.
// Message boxes and file dialogs are answered by the shared driver.
#include "config_toolkit/ui/KvNewDesignDialog.h"
#include "common/KvTestArtifacts.h"
#include "common/KvUiDriver.h"
#include "config_toolkit/ui/KvComboBox.h"
#include "config_toolkit/ui/KvErrorFrame.h"
#include "config_toolkit/ui/KvFilterBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kv_new_design_dialog_test {

using namespace orvo::config_toolkit;
using kvtest::KvUiDriver;

// The two messages the accept check shows, in the order the dialog asks: a missing file name is
// reported before an MCU that is not an entry of the list.
const QString fileNameMessage = QStringLiteral("Enter a file name to continue.");
const QString mcuMessage =
    QStringLiteral("Enter an MCU part number from the drop-down to continue.");

// Three MCUs, four companions and a library path of source kind 2; the kind is what
// deviceSupportLibrarySource reports after the update, as a later update of kind 1 shows.
const KvNewDesignDataUpdate firstUpdate({ "PX100-A", "PX200-B", "PX300-C" },
                                        { "CMP-1", "CMP-2", "CMP-3", "CMP-4" },
                                        QStringLiteral("/libs/default/devicesupport.xml"), 2);

class NewDesignDialog : public ::testing::Test
{
protected:
    // The display name is swapped because message boxes take it as their title, which the checks
    // below expect to be "Dialog Test". The dialog is shown and exposed first, so that clicks and
    // keystrokes reach mapped widgets.
    void SetUp() override
    {
        m_displayName = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Dialog Test"));
        m_dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    }
    void TearDown() override
    {
        // A queued answer left unused means a message box or file dialog the case expected never
        // opened; the display name is restored for the tests that follow.
        EXPECT_EQ(m_driver.pending(), 0);
        QGuiApplication::setApplicationDisplayName(m_displayName);
    }

    template<typename T>
    T *child(const char *name)
    {
        // Searches all descendants by object name; a missing widget records a failure naming it.
        T *widget = m_dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit *fileField() { return child<QLineEdit>("TEST_FILE_NAME"); }
    QLineEdit *libraryField() { return child<QLineEdit>("TEST_LIBRARY"); }
    QPushButton *fileBrowse() { return child<QPushButton>("TEST_FILE_BROWSE"); }
    QPushButton *libraryBrowse() { return child<QPushButton>("TEST_LIBRARY_BROWSE"); }
    KvComboBox *mcuBox() { return child<KvComboBox>("TEST_MCU"); }
    QListWidget *companions() { return child<QListWidget>("TEST_COMPANIONS"); }
    QLineEdit *filterField() { return child<QLineEdit>("TEST_FILTER"); }
    // The error frame around a field: its parent.
    static QFrame *frameOf(QWidget *field) { return qobject_cast<QFrame *>(field->parentWidget()); }
    static bool showsError(QWidget *field)
    {
        const QFrame *frame = frameOf(field);
        // Both the frame style and a non-empty style sheet must be present; a field without a
        // frame parent counts as not showing an error.
        return frame && frame->frameStyle() == 22 && !frame->styleSheet().isEmpty();
    }

    void clickOk()
    {
        // Takes the dialog's first button box; a modal message box opened by this click needs an
        // answer queued on the driver beforehand.
        auto *buttons = m_dialog.findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    // The user picks the MCU below the current one, as with the arrow key.
    void pickNextMcu()
    {
        // The combo gets focus first, as it would when a user presses the arrow key.
        mcuBox()->setFocus();
        QTest::keyClick(mcuBox(), Qt::Key_Down);
    }
    // The user toggles a companion's check box with the mouse.
    void clickCompanion(int row)
    {
        QListWidget *list = companions();
        // The item is scrolled into view first, so that its visual rect lies inside the viewport
        // and the click lands on it.
        QListWidgetItem *item = list->item(row);
        list->scrollToItem(item);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(item);
        // The option carries the check indicator and text features, so the style places the
        // indicator as it does for a checkable item; the click then hits the box, not the label.
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box =
            list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }
    QStringList visibleCompanions()
    {
        // Items hidden by the filter are skipped; names come back in list order.
        QStringList visible;
        for (int row = 0; row < companions()->count(); ++row) {
            if (!companions()->item(row)->isHidden())
                visible << companions()->item(row)->text();
        }
        return visible;
    }
    void keepScreenshot(const QString &name)
    {
        kvtest::saveArtifactImage(m_dialog.grab().toImage(),
                                  QStringLiteral("ui/new_design_dialog_%1.png").arg(name));
    }

    // Members are built in this order, so the driver exists before the dialog and is destroyed
    // after it.
    QString m_displayName;
    KvUiDriver m_driver;
    KvNewDesignDialog m_dialog;
};

TEST_F(NewDesignDialog, LaysOutItsFieldsAndShowsThemInvalidWhenEmpty)
{
    EXPECT_EQ(m_dialog.windowTitle(), "Create Design");
    auto *grid = m_dialog.findChild<QGridLayout *>();
    ASSERT_NE(grid, nullptr);
    const auto labelAt = [grid](int row) {
        // A row without a label widget in column 0 yields an empty string rather than a null
        // dereference.
        auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
        return label ? label->text() : QString();
    };
    EXPECT_EQ(labelAt(0), "File name:");
    EXPECT_EQ(labelAt(1), "Library:");
    EXPECT_EQ(labelAt(2), "MCU device:");
    EXPECT_EQ(labelAt(3), "Companion device(s):");
    // Column 1 holds each field's error frame, not the field itself; only the two path rows have a
    // button in column 2.
    EXPECT_EQ(grid->itemAtPosition(0, 1)->widget(), frameOf(fileField()));
    EXPECT_EQ(grid->itemAtPosition(0, 2)->widget(), fileBrowse());
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), frameOf(libraryField()));
    EXPECT_EQ(grid->itemAtPosition(1, 2)->widget(), libraryBrowse());
    EXPECT_EQ(grid->itemAtPosition(2, 1)->widget(), frameOf(mcuBox()));
    EXPECT_EQ(grid->itemAtPosition(2, 2), nullptr);
    QLayout *companionColumn = grid->itemAtPosition(3, 1)->layout();
    ASSERT_NE(companionColumn, nullptr);
    ASSERT_EQ(companionColumn->count(), 2);
    EXPECT_NE(qobject_cast<KvFilterBox *>(companionColumn->itemAt(0)->widget()), nullptr);
    EXPECT_EQ(companionColumn->itemAt(1)->widget(), companions());
    EXPECT_EQ(grid->itemAtPosition(3, 2), nullptr);

    // Path fields are filled through their buttons only, and look greyed
    // while they stay enabled.
    for (QLineEdit *field : { fileField(), libraryField() }) {
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_TRUE(field->isEnabled());
        for (const auto group : { QPalette::Active, QPalette::Inactive }) {
            EXPECT_EQ(field->palette().color(group, QPalette::Base),
                      field->palette().color(QPalette::Disabled, QPalette::Base));
            EXPECT_EQ(field->palette().color(group, QPalette::Text),
                      field->palette().color(QPalette::Disabled, QPalette::Text));
        }
    }
    for (QPushButton *button : { fileBrowse(), libraryBrowse() }) {
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->iconSize(), QSize(16, 16));
        EXPECT_EQ(button->minimumWidth(), button->maximumWidth());
    }
    EXPECT_TRUE(mcuBox()->isEditable());
    EXPECT_EQ(mcuBox()->insertPolicy(), QComboBox::NoInsert);
    // The dialog doubles the plain QDialog width and keeps its height, so a base hint of 300 x 200
    // would become 600 x 200.
    EXPECT_EQ(
        m_dialog.sizeHint(),
        QSize(2 * m_dialog.QDialog::sizeHint().width(), m_dialog.QDialog::sizeHint().height()));
    EXPECT_EQ(m_dialog.deviceSupportLibrarySource(), 2);
    EXPECT_TRUE(libraryBrowse()->isEnabled());

    // All three checked fields are empty.
    EXPECT_TRUE(showsError(fileField()));
    EXPECT_TRUE(showsError(libraryField()));
    EXPECT_TRUE(showsError(mcuBox()));
    // The MCU's error frame is a plain QFrame, not a subclass.
    EXPECT_STREQ(frameOf(mcuBox())->metaObject()->className(), "QFrame");
    keepScreenshot(QStringLiteral("empty"));
}

TEST_F(NewDesignDialog, AsksForTheFileNameFirstThenTheMcuAndIgnoresTheLibrary)
{
    KvNewDesignDataUpdate withoutLibrary = firstUpdate;
    withoutLibrary.libraryPath.clear();
    // The preset MCU is not among the entries, so nothing is selected and the MCU text stays
    // empty.
    m_dialog.setMpnLists(withoutLibrary, QStringLiteral("nothing of the list"), {});
    ASSERT_TRUE(m_dialog.mcuMpn().isEmpty());

    // First OK: no file name yet, so the file name message comes. Second OK: a file name is set
    // but the MCU is still missing, so the MCU message comes.
    m_driver.answerBox(QMessageBox::Ok);
    clickOk();
    m_dialog.setFileName(QStringLiteral("/designs/a.orvo"));
    m_driver.answerBox(QMessageBox::Ok);
    clickOk();
    ASSERT_EQ(m_driver.seen().size(), 2);
    for (const kvtest::KvUiSeen &seen : m_driver.seen()) {
        EXPECT_EQ(seen.kind, "box");
        EXPECT_EQ(seen.title, "Dialog Test");
        EXPECT_EQ(seen.icon, int(QMessageBox::Critical));
        EXPECT_EQ(seen.entries, QStringList { "OK" });
    }
    EXPECT_EQ(m_driver.seen().at(0).text, fileNameMessage);
    EXPECT_EQ(m_driver.seen().at(1).text, mcuMessage);
    EXPECT_TRUE(m_dialog.isVisible());
    // A result of 0 means the dialog has been neither accepted nor closed.
    EXPECT_EQ(m_dialog.result(), 0);

    // No library: its frame is red, yet OK closes the dialog.
    QTest::keyClicks(mcuBox()->lineEdit(), QStringLiteral("PX200-B"));
    EXPECT_FALSE(showsError(mcuBox()));
    EXPECT_TRUE(showsError(libraryField()));
    clickOk();
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(m_dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(m_driver.seen().size(), 2);
}

struct TypedMpn
{
    // Each case sets the text typed into the MCU box, whether OK accepts it, and the completer's
    // match count.
    const char *typed;
    bool accepted;
    int completions; // entries the completer offers for it
};

class NewDesignDialogTypedMpn : public NewDesignDialog,
                                public ::testing::WithParamInterface<TypedMpn>
{
};

// Only an entry names a device, in any letter case; a part of one is not
// enough, even when the completer offers exactly one entry for it.
TEST_P(NewDesignDialogTypedMpn, AcceptsOnlyAWholeEntry)
{
    // Example: "200-b" brings one completion, so the completer matches inside entries, yet it is
    // no whole entry and is refused. "PX" gives three completions and is refused. "PX200-B " with
    // a trailing space gives none.
    const TypedMpn &c = GetParam();
    m_dialog.setFileName(QStringLiteral("/designs/a.orvo"));
    m_dialog.setMpnLists(firstUpdate, QString(), {});
    QTest::keyClicks(mcuBox()->lineEdit(), QString::fromUtf8(c.typed));
    QCompleter *completer = mcuBox()->completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->popup()->isVisible(), c.completions > 0);
    if (completer->popup()->isVisible()) {
        EXPECT_EQ(completer->completionCount(), c.completions);
        // Escape closes the popup so that it cannot swallow the click on OK.
        QTest::keyClick(completer->popup(), Qt::Key_Escape);
    }
    // Before OK, the MCU is the text exactly as typed, in whatever letter case.
    EXPECT_EQ(m_dialog.mcuMpn(), QString::fromUtf8(c.typed));
    EXPECT_EQ(m_dialog.isMcuMpnValid(), c.accepted);
    EXPECT_EQ(showsError(mcuBox()), !c.accepted);
    if (!c.accepted)
        m_driver.answerBox(QMessageBox::Ok);
    clickOk();
    EXPECT_EQ(m_dialog.isVisible(), !c.accepted);
    // Accepted, the MCU is the entry as listed, which is how the device
    // catalogue knows it.
    if (c.accepted) {
        EXPECT_EQ(m_dialog.mcuMpn(), "PX200-B");
    } else {
        ASSERT_EQ(m_driver.seen().size(), 1);
        EXPECT_EQ(m_driver.seen().at(0).text, mcuMessage);
    }
}

// The selected entry retyped in other letters is answered as listed too.
TEST_F(NewDesignDialog, AnswersTheSelectedEntryAsListed)
{
    m_dialog.setFileName(QStringLiteral("/designs/a.orvo"));
    m_dialog.setMpnLists(firstUpdate, QStringLiteral("PX200-B"), {});
    // PX200-B is the second entry, so index 1; selecting all lets the typed text replace it.
    ASSERT_EQ(mcuBox()->currentIndex(), 1);
    mcuBox()->lineEdit()->selectAll();
    QTest::keyClicks(mcuBox()->lineEdit(), QStringLiteral("Px200-b"));
    if (mcuBox()->completer()->popup()->isVisible())
        QTest::keyClick(mcuBox()->completer()->popup(), Qt::Key_Escape);
    ASSERT_EQ(m_dialog.mcuMpn(), "Px200-b");
    clickOk();
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(m_dialog.mcuMpn(), "PX200-B");
}

// Two whole entries in either case, a part matching one entry, a prefix matching three, and an
// entry with a trailing space.
INSTANTIATE_TEST_SUITE_P(Cases, NewDesignDialogTypedMpn,
                         ::testing::Values(TypedMpn { "px200-b", true, 1 },
                                           TypedMpn { "PX200-B", true, 1 },
                                           TypedMpn { "200-b", false, 1 },
                                           TypedMpn { "PX", false, 3 },
                                           TypedMpn { "PX200-B ", false, 0 }));

TEST_F(NewDesignDialog, RefillsTakeTheGivenPicksUntilTheUserChooses)
{
    QSignalSpy libraryChanged(&m_dialog, &KvNewDesignDialog::deviceSupportLibraryFileNameChanged);
    // Presets match in any letter case.
    m_dialog.setMpnLists(firstUpdate, QStringLiteral("px300-c"), { "cmp-4", "CMP-2", "CMP-9" });
    EXPECT_EQ(m_dialog.mcuMpn(), "PX300-C");
    EXPECT_EQ(m_dialog.checkedCompanionMpns(), (QStringList { "CMP-2", "CMP-4" }));
    EXPECT_EQ(m_dialog.deviceSupportLibraryFileName(), "/libs/default/devicesupport.xml");
    // The first fill sets the library, so exactly one change is announced, carrying the new path.
    ASSERT_EQ(libraryChanged.count(), 1);
    EXPECT_EQ(libraryChanged.at(0).at(0).toString(), "/libs/default/devicesupport.xml");
    EXPECT_FALSE(showsError(mcuBox()));
    EXPECT_FALSE(showsError(libraryField()));

    // The refill's own checks were not the user's: new presets win.
    m_dialog.setMpnLists(firstUpdate, QStringLiteral("PX100-A"), { "CMP-1" });
    EXPECT_EQ(m_dialog.mcuMpn(), "PX100-A");
    EXPECT_EQ(m_dialog.checkedCompanionMpns(), QStringList { "CMP-1" });
    // The same path with the same kind again is no change and emits nothing.
    EXPECT_EQ(libraryChanged.count(), 1); // same library, same kind

    // A preset MCU that the list lacks selects nothing.
    m_dialog.setMpnLists(firstUpdate, QStringLiteral("PX999"), {});
    // An absent preset leaves no selection, so the MCU is empty and its frame turns red; the
    // companion presets are empty too.
    EXPECT_EQ(mcuBox()->currentIndex(), -1);
    EXPECT_TRUE(m_dialog.mcuMpn().isEmpty());
    EXPECT_TRUE(showsError(mcuBox()));
    EXPECT_TRUE(m_dialog.checkedCompanionMpns().isEmpty());
}

// Of a long list, the last checked companion is the one in view.
TEST_F(NewDesignDialog, RefillScrollsToTheLastCheckedCompanion)
{
    QStringList many;
    // Names are zero-padded, CMP-000 to CMP-299, so row i holds CMP-i and CMP-020 sorts as row 20.
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("CMP-%1").arg(i, 3, 10, QLatin1Char('0'));
    const KvNewDesignDataUpdate update({ "PX100-A" }, many, QStringLiteral("/libs/l.xml"), 2);
    const auto inView = [this](int row) {
        return companions()->viewport()->rect().contains(
            companions()->visualItemRect(companions()->item(row)));
    };
    // Given as 250 then 020, it is row 250 that shows: the companion lowest in the list wins,
    // whatever order the presets come in.
    m_dialog.setMpnLists(update, QString(), { "CMP-250", "CMP-020" });
    EXPECT_TRUE(inView(250));
    EXPECT_FALSE(inView(20));
    // With 020 and 150 the view moves back up to row 150, and row 250 leaves view.
    m_dialog.setMpnLists(update, QString(), { "CMP-020", "CMP-150" });
    EXPECT_TRUE(inView(150));
    EXPECT_FALSE(inView(250));
}

TEST_F(NewDesignDialog, TheUsersPicksSurviveRefills)
{
    m_dialog.setFileName(QStringLiteral("/designs/a.orvo"));
    m_dialog.setMpnLists(firstUpdate, QStringLiteral("PX100-A"), { "CMP-1" });
    // The arrow key moves the selection from PX100-A to the next entry.
    pickNextMcu(); // PX200-B
    clickCompanion(2); // checks CMP-3
    clickCompanion(0); // unchecks CMP-1
    ASSERT_EQ(m_dialog.mcuMpn(), "PX200-B");
    ASSERT_EQ(m_dialog.checkedCompanionMpns(), QStringList { "CMP-3" });

    // Another library has both picks, in other places and another case.
    const KvNewDesignDataUpdate second({ "PX000", "px200-b" }, { "cmp-3", "CMP-1", "CMP-5" },
                                       QStringLiteral("/libs/other/devicesupport.xml"), 1);
    // The user's picks outrank the presets PX000, CMP-1 and CMP-5. They are found in any case and
    // are reported in the new library's spelling, "px200-b" and "cmp-3".
    m_dialog.setMpnLists(second, QStringLiteral("PX000"), { "CMP-1", "CMP-5" });
    EXPECT_EQ(m_dialog.mcuMpn(), "px200-b");
    EXPECT_EQ(m_dialog.checkedCompanionMpns(), QStringList { "cmp-3" });
    // The kind of the update becomes the library's source kind.
    EXPECT_EQ(m_dialog.deviceSupportLibrarySource(), 1);
    keepScreenshot(QStringLiteral("filled"));

    // A library without them: nothing selected, nothing checked, and the
    // given picks still do not count.
    const KvNewDesignDataUpdate third({ "PX000" }, { "CMP-1" },
                                      QStringLiteral("/libs/third/devicesupport.xml"), 1);
    // Neither pick is listed, and the presets are still ignored, because the user has chosen.
    m_dialog.setMpnLists(third, QStringLiteral("PX000"), { "CMP-1" });
    EXPECT_TRUE(m_dialog.mcuMpn().isEmpty());
    EXPECT_TRUE(showsError(mcuBox()));
    EXPECT_TRUE(m_dialog.checkedCompanionMpns().isEmpty());
}

TEST_F(NewDesignDialog, CheckedCompanionsStayInViewUnderAnyFilter)
{
    m_dialog.setMpnLists(firstUpdate, QString(), { "CMP-4" });
    // "p-2" matches only CMP-2 by its text; CMP-4 shows too because it is checked.
    QTest::keyClicks(filterField(), QStringLiteral("p-2"));
    EXPECT_EQ(visibleCompanions(), (QStringList { "CMP-2", "CMP-4" }));
    keepScreenshot(QStringLiteral("filtered"));

    // Unchecked under the filter, it stays until the filter changes.
    clickCompanion(3);
    EXPECT_TRUE(m_dialog.checkedCompanionMpns().isEmpty());
    EXPECT_EQ(visibleCompanions(), (QStringList { "CMP-2", "CMP-4" }));
    // Backspace leaves "p-", which every name contains. Typing "2" then restores "p-2", under
    // which the now unchecked CMP-4 is hidden.
    QTest::keyClick(filterField(), Qt::Key_Backspace);
    EXPECT_EQ(visibleCompanions(), (QStringList { "CMP-1", "CMP-2", "CMP-3", "CMP-4" }));
    QTest::keyClicks(filterField(), QStringLiteral("2"));
    EXPECT_EQ(visibleCompanions(), QStringList { "CMP-2" });

    // A refill leaves new items visible until the filter text changes.
    m_dialog.setMpnLists(firstUpdate, QString(), {});
    EXPECT_EQ(visibleCompanions().size(), 4);
    QTest::mouseClick(m_dialog.findChild<QWidget *>(QStringLiteral("TEST_CLEAR_BUTTON")),
                      Qt::LeftButton);
    EXPECT_EQ(visibleCompanions().size(), 4);
    EXPECT_TRUE(filterField()->text().isEmpty());
}

TEST_F(NewDesignDialog, AnnouncesOnlyRealChangesWithTheirValues)
{
    QSignalSpy fileChanged(&m_dialog, &KvNewDesignDialog::fileNameChanged);
    QSignalSpy libraryChanged(&m_dialog, &KvNewDesignDialog::deviceSupportLibraryFileNameChanged);
    // Setting an empty name on an empty dialog is no change. The second identical path is no
    // change either, so one signal results.
    m_dialog.setFileName(QString());
    m_dialog.setFileName(QStringLiteral("/designs/a.orvo"));
    m_dialog.setFileName(QStringLiteral("/designs/a.orvo"));
    ASSERT_EQ(fileChanged.count(), 1);
    EXPECT_EQ(fileChanged.at(0).at(0).toString(), "/designs/a.orvo");
    EXPECT_EQ(fileField()->text(), "/designs/a.orvo");
    EXPECT_FALSE(showsError(fileField()));

    const QString path = QStringLiteral("/libs/default/devicesupport.xml");
    // The repeat with the same kind is silent; kind 3 on the same path counts as a change, which
    // gives two signals.
    m_dialog.setDeviceSupportLibraryFileName(path, 2);
    m_dialog.setDeviceSupportLibraryFileName(path, 2);
    // The same path of another kind is a change.
    m_dialog.setDeviceSupportLibraryFileName(path, 3);
    ASSERT_EQ(libraryChanged.count(), 2);
    EXPECT_EQ(libraryChanged.at(0).at(0).toString(), path);
    EXPECT_EQ(libraryChanged.at(1).at(0).toString(), path);
    EXPECT_EQ(m_dialog.deviceSupportLibrarySource(), 3);
    EXPECT_FALSE(showsError(libraryField()));
    // An empty library path brings the red frame back.
    m_dialog.setDeviceSupportLibraryFileName(QString(), 2);
    EXPECT_TRUE(showsError(libraryField()));
}

// A library given on the command line cannot be replaced; any other can.
TEST_F(NewDesignDialog, LibraryButtonFollowsTheSourceKind)
{
    // Only kind 0 disables the button, 7 included. Returning to 0 after other kinds shows that the
    // button turns off again.
    for (const int kind : { 0, 1, 2, 3, 0, 7 }) {
        m_dialog.setDeviceSupportLibraryFileName(QStringLiteral("/libs/devicesupport.xml"), kind);
        EXPECT_EQ(libraryBrowse()->isEnabled(), kind != 0) << kind;
    }
    m_dialog.setDeviceSupportLibraryFileName(QStringLiteral("/libs/devicesupport.xml"), 0);
    keepScreenshot(QStringLiteral("command_line_library"));
}

TEST_F(NewDesignDialog, LibraryButtonOnlyAsks)
{
    m_dialog.setDeviceSupportLibraryFileName(QStringLiteral("/libs/devicesupport.xml"), 2);
    QSignalSpy requested(&m_dialog, &KvNewDesignDialog::customDeviceSupportLibraryRequested);
    QSignalSpy libraryChanged(&m_dialog, &KvNewDesignDialog::deviceSupportLibraryFileNameChanged);
    // The click emits the request with the current path. It changes no field, emits no change and
    // opens no dialog of its own.
    QTest::mouseClick(libraryBrowse(), Qt::LeftButton);
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "/libs/devicesupport.xml");
    EXPECT_EQ(libraryChanged.count(), 0);
    EXPECT_EQ(m_dialog.deviceSupportLibraryFileName(), "/libs/devicesupport.xml");
    EXPECT_TRUE(m_driver.seen().isEmpty());

    // A receiver that answers is what changes the field.
    QObject::connect(
        &m_dialog, &KvNewDesignDialog::customDeviceSupportLibraryRequested, &m_dialog, [this] {
            m_dialog.setDeviceSupportLibraryFileName(QStringLiteral("/mine/devicesupport.xml"), 1);
        });
    QTest::mouseClick(libraryBrowse(), Qt::LeftButton);
    EXPECT_EQ(m_dialog.deviceSupportLibraryFileName(), "/mine/devicesupport.xml");
    EXPECT_EQ(m_dialog.deviceSupportLibrarySource(), 1);
    ASSERT_EQ(libraryChanged.count(), 1);
    EXPECT_EQ(libraryChanged.at(0).at(0).toString(), "/mine/devicesupport.xml");
}

TEST_F(NewDesignDialog, FileButtonAsksForADesignFileToCreate)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString previous = QDir::currentPath();
    // The file dialog starts in the current directory, which the seen entry's text records; here
    // that is the temporary one.
    QDir::setCurrent(work.path());
    QSignalSpy fileChanged(&m_dialog, &KvNewDesignDialog::fileNameChanged);

    // An empty answer stands for a cancelled dialog.
    m_driver.answerFile(QString()); // cancelled: nothing changes
    QTest::mouseClick(fileBrowse(), Qt::LeftButton);
    EXPECT_EQ(fileChanged.count(), 0);
    EXPECT_TRUE(m_dialog.fileName().isEmpty());

    // Without a suffix the design suffix is added.
    m_driver.answerFile(work.filePath(QStringLiteral("board")));
    QTest::mouseClick(fileBrowse(), Qt::LeftButton);
    // The working directory is restored before any assertion can return early, so a failing case
    // does not leave the process inside the temporary directory, which is removed.
    QDir::setCurrent(previous);
    ASSERT_EQ(m_driver.seen().size(), 2);
    const kvtest::KvUiSeen &seen = m_driver.seen().at(1);
    EXPECT_EQ(seen.kind, "file");
    EXPECT_EQ(seen.title, "Create Design");
    // Canonical paths are compared so that a temporary directory reached through a symbolic link
    // still matches.
    EXPECT_EQ(QDir(seen.text).canonicalPath(), QDir(work.path()).canonicalPath());
    EXPECT_EQ(seen.entries, QStringList { "Design files (*.orvo)" });
    ASSERT_EQ(fileChanged.count(), 1);
    const QString chosen = fileChanged.at(0).at(0).toString();
    // The typed "board" had no suffix, so ".orvo" was added, and the file stays in the directory
    // it was chosen in.
    EXPECT_EQ(QFileInfo(chosen).fileName(), "board.orvo");
    EXPECT_EQ(QFileInfo(chosen).dir().canonicalPath(), QDir(work.path()).canonicalPath());
    EXPECT_EQ(m_dialog.fileName(), chosen);
    EXPECT_FALSE(showsError(fileField()));
}

} // namespace kv_new_design_dialog_test
