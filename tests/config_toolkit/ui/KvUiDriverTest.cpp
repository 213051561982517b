/*
 * Exercises KvUiDriver, a test helper that answers modal windows from answers queued before the
 * code that opens them runs. Message boxes are answered by standard button, menus by entry text,
 * file dialogs by path, and any other dialog through a callback. Each window the driver meets is
 * recorded in seen() with its kind, title, text, icon and entries, and pending() counts the
 * answers still queued. A box with no queued answer fails the test with a non-fatal failure and is
 * closed, and KvUrlCatcher records the URLs passed to QDesktopServices::openUrl.
 */
#include "common/KvUiDriver.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace kv_ui_driver_test {

using kvtest::KvUiDriver;

TEST(KvUiDriverTest, clicksTheQueuedButtonAndRecordsTheBox)
{
    QWidget window;
    KvUiDriver driver;
    // The answer is queued before question() opens its box. The driver clicks No and records the
    // box, so pending() then drops to 0.
    driver.answerBox(QMessageBox::No);
    const auto answer =
        QMessageBox::question(&window, QStringLiteral("Title"), QStringLiteral("Go on?"),
                              QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(answer, QMessageBox::No);
    ASSERT_EQ(driver.seen().size(), 1);
    const kvtest::KvUiSeen &seen = driver.seen().front();
    EXPECT_EQ(seen.kind, QStringLiteral("box"));
    EXPECT_EQ(seen.title, QStringLiteral("Title"));
    EXPECT_EQ(seen.text, QStringLiteral("Go on?"));
    EXPECT_EQ(seen.icon, int(QMessageBox::Question));
    // The entries of a box are its buttons, here Yes and No.
    EXPECT_EQ(seen.entries.size(), 2);
    EXPECT_EQ(driver.pending(), 0);
}

TEST(KvUiDriverTest, choosesAMenuEntryByItsTextOrClosesTheMenu)
{
    QMenu menu;
    QAction *first = menu.addAction(QStringLiteral("&First"));
    menu.addSeparator();
    QAction *second = menu.addAction(QStringLiteral("Second && more"));
    QAction *hidden = menu.addAction(QStringLiteral("Hidden"));
    hidden->setVisible(false);
    KvUiDriver driver;
    // Matching ignores "&" mnemonic markers and reads "&&" as a literal "&". So "Second & more"
    // picks the action whose text is "Second && more", and "First" picks "&First".
    driver.chooseMenu(QStringLiteral("Second & more"));
    EXPECT_EQ(menu.exec(QPoint(10, 10)), second);
    // An empty text closes the menu without a choice, so exec returns nullptr.
    driver.chooseMenu(QString());
    EXPECT_EQ(menu.exec(QPoint(10, 10)), nullptr);
    driver.chooseMenu(QStringLiteral("First"));
    EXPECT_EQ(menu.exec(QPoint(10, 10)), first);
    ASSERT_EQ(driver.seen().size(), 3);
    EXPECT_EQ(driver.seen()[0].kind, QStringLiteral("menu"));
    // The separator and the hidden action are left out of the recorded entries.
    EXPECT_EQ(driver.seen()[0].entries,
              QStringList({ QStringLiteral("First"), QStringLiteral("Second & more") }));
}

TEST(KvUiDriverTest, answersTheBoxThatAMenuEntryOpens)
{
    QMenu menu;
    QAction *ask = menu.addAction(QStringLiteral("Ask"));
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    QObject::connect(ask, &QAction::triggered, [&answer] {
        answer = QMessageBox::question(nullptr, QStringLiteral("T"), QStringLiteral("Sure?"),
                                       QMessageBox::Yes | QMessageBox::Cancel);
    });
    KvUiDriver driver;
    driver.chooseMenu(QStringLiteral("Ask"));
    // Answers are consumed in the order the windows open: first the menu, then the box that the
    // triggered action opens from inside exec.
    driver.answerBox(QMessageBox::Yes);
    EXPECT_EQ(menu.exec(QPoint(10, 10)), ask);
    EXPECT_EQ(answer, QMessageBox::Yes);
    EXPECT_EQ(driver.pending(), 0);
}

TEST(KvUiDriverTest, typesIntoFileDialogsOrCancelsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chosen.kvpalpix"));
    KvUiDriver driver;
    driver.answerFile(path);
    EXPECT_EQ(QFileDialog::getSaveFileName(nullptr, QStringLiteral("Save"), dir.path(),
                                           QStringLiteral("Files (*.kvpalpix)")),
              path);
    // An empty path cancels the dialog, so getOpenFileName returns an empty string.
    driver.answerFile(QString());
    EXPECT_TRUE(
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open"), dir.path()).isEmpty());
    ASSERT_EQ(driver.seen().size(), 2);
    EXPECT_EQ(driver.seen()[0].kind, QStringLiteral("file"));
    EXPECT_EQ(driver.seen()[0].title, QStringLiteral("Save"));
    // A file dialog records its title and its name filter as entries.
    EXPECT_EQ(driver.seen()[0].entries, QStringList(QStringLiteral("Files (*.kvpalpix)")));
}

TEST(KvUiDriverTest, handsOtherDialogsToTheTest)
{
    KvUiDriver driver;
    // The callback receives the dialog itself and must close it. Here it fills in the input dialog
    // and accepts it, so getText returns "typed" with ok set.
    driver.answerDialog([](QDialog *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        ASSERT_NE(input, nullptr);
        input->setTextValue(QStringLiteral("typed"));
        input->accept();
    });
    bool ok = false;
    EXPECT_EQ(QInputDialog::getText(nullptr, QStringLiteral("Name"), QStringLiteral("Name:"),
                                    QLineEdit::Normal, QString(), &ok),
              QStringLiteral("typed"));
    EXPECT_TRUE(ok);
}

// A window nobody answers must fail the test rather than block it.
static void openUnansweredBox()
{
    // The driver exists only for this call and has nothing queued, so information() meets no
    // answer.
    KvUiDriver driver;
    QMessageBox::information(nullptr, QStringLiteral("T"), QStringLiteral("Nobody answers"));
}

TEST(KvUiDriverTest, anUnansweredBoxFailsAndIsClosed)
{
    // The non-fatal failure raised inside openUnansweredBox must mention "no answer queued".
    EXPECT_NONFATAL_FAILURE(openUnansweredBox(), "no answer queued");
}

TEST(KvUiDriverTest, catchesDesktopUrls)
{
    // While the catcher exists, openUrl reports success for both a local file and a web address.
    // Both are recorded in call order.
    kvtest::KvUrlCatcher urls;
    EXPECT_TRUE(QDesktopServices::openUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/x.pdf"))));
    EXPECT_TRUE(QDesktopServices::openUrl(QUrl(QStringLiteral("https://example.org/"))));
    ASSERT_EQ(urls.urls().size(), 2);
    EXPECT_EQ(urls.urls()[0].toLocalFile(), QStringLiteral("/tmp/x.pdf"));
}

} // namespace kv_ui_driver_test
