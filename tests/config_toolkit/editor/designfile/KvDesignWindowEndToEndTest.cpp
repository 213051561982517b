// The design-file window over the real manager and backend, driven as a user
// would: the File menu clicked in the menu bar, the file dialog answered, the
// fix-up chosen from its notice row's menu, Ctrl+S and Ctrl+Z. Saved designs
// compare byte for byte with the hand-written designs of
// tests/data/design_window (README.md there derives them).
#include "KvDesignWindowWorld.h"

#include "common/KvTestArtifacts.h"

#include "config_toolkit/ui/KvNoticeSetView.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kvdesignwindowendtoend {

using namespace kvdesignwindowtest;

// The texts of the notice view's filter buttons, in their order.
QStringList filterTexts(KvNoticeSetView *view)
{
    QStringList texts;
    for (const QToolButton *button :
         view->findChildren<QToolButton *>(QStringLiteral("TEST_FILTER")))
        texts << button->text();
    return texts;
}

QTreeWidget *noticeTree(KvNoticeSetView *view)
{
    return view->findChild<QTreeWidget *>(QStringLiteral("TEST_VIEW"));
}

// The fix-up button of the notice in that row.
QPushButton *fixButton(KvNoticeSetView *view, int row)
{
    QTreeWidget *tree = noticeTree(view);
    return tree ? qobject_cast<QPushButton *>(tree->itemWidget(tree->topLevelItem(row), 1))
                : nullptr;
}

const char *const reservedMessage =
    "The resource 'Peripheral clocks' is being managed by the BSP using the HAL but has also "
    "been enabled here. Either disable the resource here or edit the reservation file and "
    "corresponding source code.\n";

class DesignWindowEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { clearSettings(); }
    void TearDown() override { clearSettings(); }

    DesignWindowWorld world;
};

// The design's one notice is an occupied reserved block; its fix-up
// (DISABLE_BLOCK) removes the personality as an undoable edit.
TEST_F(DesignWindowEndToEnd, FixupFromTheNoticeRowIsSavedAndUndone)
{
    const QString design = world.reservedDesign();
    const QByteArray asSaved = kvtest::readAll(design);
    TestWindow &window = world.makeWindow();
    window.resize(900, 480);
    world.show();

    world.driver.answerFile(design);
    world.chooseFromMenu(QStringLiteral("&File"), QStringLiteral("Open..."));
    ASSERT_EQ(world.driver.seen().size(), 2);
    EXPECT_EQ(world.driver.seen()[0].kind, "menu");
    EXPECT_EQ(world.driver.seen()[1].kind, "file");
    EXPECT_EQ(world.driver.seen()[1].title, "Open Design");
    ASSERT_EQ(QFileInfo(world.manager->fileName()), QFileInfo(design));
    const QString absolute = QDir(world.manager->fileName()).absolutePath();
    EXPECT_EQ(shownTitle(window), QStringLiteral("%1 - %2").arg(absolute, displayName()));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Listed with its count; the list's path follows the message. An error
    // that did not come from code generation is listed as a task.
    KvNoticeSetView *view = window.noticeView;
    EXPECT_EQ(filterTexts(view), QStringList({ "0 Errors", "0 Warnings", "1 Task", "0 Infos" }));
    QTreeWidget *tree = noticeTree(view);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(2),
              QString::fromLatin1(reservedMessage)
                  + QDir(QFileInfo(design).absolutePath())
                        .absoluteFilePath(QStringLiteral("kvreservedresources.list")));
    EXPECT_EQ(tree->topLevelItem(0)->text(3), "Peripheral clocks");
    EXPECT_FALSE(window.undoAction->isEnabled());
    EXPECT_FALSE(window.isWindowModified());
    kvtest::saveArtifactImage(window.grab().toImage(),
                              QStringLiteral("design_window/open_design_with_notices.png"));

    QPushButton *fix = fixButton(view, 0);
    ASSERT_NE(fix, nullptr);
    world.driver.chooseMenu(QStringLiteral("Disable Peripheral clocks"));
    QTest::mouseClick(fix, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return world.driver.pending() == 0; }));
    QTest::qWait(20);
    ASSERT_EQ(world.driver.seen().size(), 3);
    EXPECT_EQ(world.driver.seen()[2].entries, QStringList({ "Disable Peripheral clocks" }));
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(shownTitle(window), QStringLiteral("%1* - %2").arg(absolute, displayName()));
    EXPECT_TRUE(window.undoAction->isEnabled());
    EXPECT_EQ(noticeTree(view)->topLevelItemCount(), 0);
    EXPECT_EQ(filterTexts(view), QStringList({ "0 Errors", "0 Warnings", "0 Tasks", "0 Infos" }));
    kvtest::saveArtifactImage(window.grab().toImage(),
                              QStringLiteral("design_window/design_fixed_unsaved.png"));
    // The fix-up goes to its notice when it is done.
    ASSERT_EQ(window.gotos.size(), 1u);
    EXPECT_TRUE(window.gotos[0].message.startsWith(QLatin1String(reservedMessage)));

    world.ctrlKey(Qt::Key_S);
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(shownTitle(window), QStringLiteral("%1 - %2").arg(absolute, displayName()));
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(design),
                        kvtest::readAll(kvtest::dataPath("design_window/golden/fixed.orvo")));

    world.ctrlKey(Qt::Key_Z);
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(noticeTree(view)->topLevelItemCount(), 1);
    EXPECT_EQ(window.gotos.size(), 2u);
    world.ctrlKey(Qt::Key_S);
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(design), asSaved);
    EXPECT_EQ(world.driver.pending(), 0);
    EXPECT_EQ(world.driver.seen().size(), 3);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// File > New through the manager's prompt and the new-design dialog: the
// file name through the dialog's browse button, the library's one MCU and
// one companion; OK opens the new design, saved as the hand-written golden.
TEST_F(DesignWindowEndToEnd, NewDesignFromTheDialogOpensAndSaves)
{
    // The copied library offers SYN5-CAT as its MCU: its die says the user
    // controls the MCU.
    const QString dieView =
        QDir(world.sdkRoot)
            .filePath(QStringLiteral("libraries/zuv-1.2/zuv/devices/synth5/dies5/vantry/view.xml"));
    QByteArray view = kvtest::readAll(dieView);
    ASSERT_TRUE(view.contains("<HasUserControllableMcu value=\"false\"/>"));
    view.replace("<HasUserControllableMcu value=\"false\"/>",
                 "<HasUserControllableMcu value=\"true\"/>");
    ASSERT_TRUE(kvtest::writeAll(dieView, view));
    const QString folder = world.dir.filePath(QStringLiteral("new"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString design = QDir(folder).filePath(QStringLiteral("board.orvo"));

    TestWindow &window = world.makeWindow();
    window.resize(900, 480);
    world.show();
    QStringList mcus;
    QStringList companions;
    QString chosenFile;
    world.driver.answerFile(design);
    world.driver.answerDialog([&](QDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("TEST_FILE_BROWSE")),
                          Qt::LeftButton);
        chosenFile = dialog->findChild<QLineEdit *>(QStringLiteral("TEST_FILE_NAME"))->text();
        auto *mcu = dialog->findChild<QComboBox *>(QStringLiteral("TEST_MCU"));
        for (int i = 0; i < mcu->count(); ++i)
            mcus << mcu->itemText(i);
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("TEST_COMPANIONS"));
        for (int i = 0; i < list->count(); ++i)
            companions << list->item(i)->text();
        // Nothing is preselected: the arrow key takes the first entry.
        mcu->setFocus();
        QTest::keyClick(mcu, Qt::Key_Down);
        QList<QListWidgetItem *> found =
            list->findItems(QStringLiteral("SYN6-CGA"), Qt::MatchExactly);
        if (found.size() == 1) {
            list->setFocus();
            list->setCurrentItem(found[0]);
            QTest::keyClick(list, Qt::Key_Space);
        }
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    world.chooseFromMenu(QStringLiteral("&File"), QStringLiteral("New..."));
    ASSERT_EQ(world.driver.seen().size(), 3);
    EXPECT_EQ(world.driver.seen()[0].kind, "menu");
    EXPECT_EQ(world.driver.seen()[1].kind, "dialog");
    EXPECT_EQ(world.driver.seen()[2].kind, "file");
    EXPECT_EQ(world.driver.seen()[2].title, "Create Design");
    EXPECT_EQ(QFileInfo(chosenFile), QFileInfo(design));
    EXPECT_EQ(mcus, QStringList({ "SYN5-CAT" }));
    EXPECT_EQ(companions, QStringList({ "SYN-1", "SYN6-CGA", "SYN7-CGB", "SYN8-CONN" }));
    ASSERT_EQ(QFileInfo(world.manager->fileName()), QFileInfo(design));
    EXPECT_EQ(shownTitle(window),
              QStringLiteral("%1 - %2").arg(QDir(world.manager->fileName()).absolutePath(),
                                            displayName()));
    kvtest::saveArtifactImage(window.grab().toImage(),
                              QStringLiteral("design_window/new_design.png"));
    world.ctrlKey(Qt::Key_S);
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(design),
                        kvtest::readAll(kvtest::dataPath("design_window/golden/new.orvo")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace kvdesignwindowendtoend
