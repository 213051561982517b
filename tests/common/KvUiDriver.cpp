/*
 * A 10 ms timer, started in the constructor, drives the queued answers. Each poll takes the
 * visible popup, or else the visible modal window, marks it as the one answered and hands it to
 * answer on a zero-delay timer. answer picks a handler by widget type. Each handler first records
 * a KvUiSeen, then pops the front of its own queue and clicks, types, runs the action or rejects.
 * An event filter forgets the answered window once it hides, so its next showing is answered
 * again.
 */
#include "KvUiDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kvtest {

namespace {

// A window left open after its answer is closed after this many polls
// (10 ms each), failing the test.
constexpr int kStuckTicks = 300;

// A doubled "&&" survives as one literal '&' and any single '&' is dropped; for example "Save &&
// &Quit" becomes "Save \x01 &Quit", then "Save \x01 Quit", then "Save & Quit".
QString withoutMnemonics(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

} // namespace

// The timer is a child of the driver, so it dies with it; it starts here, so polling runs before
// any window opens and answers must already be queued.
KvUiDriver::KvUiDriver(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &KvUiDriver::poll);
    m_timer->start();
}

KvUiDriver::~KvUiDriver() = default;

void KvUiDriver::answerBox(QMessageBox::StandardButton button) { m_boxes.push_back(button); }

void KvUiDriver::chooseMenu(const QString &entryText) { m_menus.push_back(entryText); }

void KvUiDriver::answerFile(const QString &path) { m_files.push_back(path); }

void KvUiDriver::answerDialog(std::function<void(QDialog *)> action)
{
    m_dialogs.push_back(std::move(action));
}

int KvUiDriver::pending() const
{
    // A test can expect zero at its end to show that every queued answer was used.
    return int(m_boxes.size() + m_menus.size() + m_files.size() + m_dialogs.size());
}

void KvUiDriver::poll()
{
    // The popup is looked at first, so a menu opened over a modal dialog is answered before the
    // dialog under it.
    QWidget *window = QApplication::activePopupWidget();
    if (!window || !window->isVisible())
        window = QApplication::activeModalWidget();
    if (!window || !window->isVisible())
        return;
    if (window == m_answered) {
        // With 10 ms polls, 300 ticks means a window left open for about three seconds.
        if (++m_answeredTicks > kStuckTicks) {
            ADD_FAILURE() << "a window stayed open after its answer: "
                          << window->metaObject()->className() << " "
                          << window->windowTitle().toStdString();
            window->close();
            // Cleared here so that a window still visible after close counts as a new question on
            // the next poll.
            m_answered.clear();
        }
        return;
    }
    m_answered = window;
    m_answeredTicks = 0;
    // The same window may open again (a menu run twice); once hidden it is
    // a new question.
    window->installEventFilter(this);
    // Answered from a fresh event, not from inside this timer's slot: an
    // answer may open the next window (a menu entry asking a question), and
    // Qt fires no timer again while its slot still runs.
    QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(window)] {
        // The window may have been destroyed (the QPointer is then null) or hidden between the
        // poll and this zero-delay call.
        if (target && target->isVisible())
            answer(target);
    });
}

void KvUiDriver::answer(QWidget *window)
{
    // QMessageBox and QFileDialog are both QDialogs, so the generic QDialog case must come after
    // them or it would catch every dialog.
    if (auto *menu = qobject_cast<QMenu *>(window))
        handleMenu(menu);
    else if (auto *box = qobject_cast<QMessageBox *>(window))
        handleBox(box);
    else if (auto *files = qobject_cast<QFileDialog *>(window))
        handleFile(files);
    else if (auto *dialog = qobject_cast<QDialog *>(window))
        handleDialog(dialog);
    else {
        // A popup that is not a QMenu, or a modal window that is not a QDialog, has no handler.
        ADD_FAILURE() << "an unexpected modal window: " << window->metaObject()->className();
        window->close();
    }
}

bool KvUiDriver::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed again at each answer and removed at the next hide.
    if (event->type() == QEvent::Hide && watched == m_answered) {
        watched->removeEventFilter(this);
        m_answered.clear();
    }
    // Events are only watched and are always passed on.
    return QObject::eventFilter(watched, event);
}

void KvUiDriver::handleMenu(QMenu *menu)
{
    // The menu is recorded before its queue is checked, so seen() also lists menus that fail the
    // test.
    KvUiSeen seen;
    seen.kind = QStringLiteral("menu");
    seen.title = menu->title();
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible())
            seen.entries << withoutMnemonics(action->text());
    }
    m_seen.push_back(seen);
    if (m_menus.empty()) {
        ADD_FAILURE() << "a menu opened with no answer queued: "
                      << seen.entries.join(QLatin1Char('|')).toStdString();
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
    }
    const QString wanted = m_menus.front();
    m_menus.pop_front();
    if (wanted.isEmpty()) {
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
    }
    // The first visible entry whose mnemonic-free text matches is clicked.
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible()
            || withoutMnemonics(action->text()) != wanted)
            continue;
        const QPoint centre = menu->actionGeometry(action).center();
        // A menu takes a release only after it has seen the pointer arrive.
        QTest::mouseMove(menu, centre);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
        return;
    }
    ADD_FAILURE() << "the menu has no entry \"" << wanted.toStdString()
                  << "\": " << seen.entries.join(QLatin1Char('|')).toStdString();
    QTest::keyClick(menu, Qt::Key_Escape);
}

void KvUiDriver::handleBox(QMessageBox *box)
{
    KvUiSeen seen;
    seen.kind = QStringLiteral("box");
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = int(box->icon());
    for (QAbstractButton *button : box->buttons())
        seen.entries << withoutMnemonics(button->text());
    m_seen.push_back(seen);
    QAbstractButton *button = nullptr;
    if (m_boxes.empty()) {
        ADD_FAILURE() << "a message box opened with no answer queued: " << seen.text.toStdString();
    } else {
        // button returns null when the box lacks that standard button; the answer is still used
        // up, and the box is then rejected.
        button = box->button(m_boxes.front());
        if (!button)
            ADD_FAILURE() << "the message box has no button " << int(m_boxes.front()) << ": "
                          << seen.text.toStdString();
        m_boxes.pop_front();
    }
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        box->reject();
}

void KvUiDriver::handleFile(QFileDialog *dialog)
{
    KvUiSeen seen;
    seen.kind = QStringLiteral("file");
    seen.title = dialog->windowTitle();
    // text holds the directory the dialog opened in, so a test can check where it started.
    seen.text = dialog->directory().absolutePath();
    seen.entries = dialog->nameFilters();
    m_seen.push_back(seen);
    if (m_files.empty()) {
        ADD_FAILURE() << "a file dialog opened with no answer queued: " << seen.title.toStdString();
        dialog->reject();
        return;
    }
    const QString path = m_files.front();
    m_files.pop_front();
    if (path.isEmpty()) {
        dialog->reject();
        return;
    }
    // The name field is found by object name; a dialog without that child is rejected.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name) {
        ADD_FAILURE() << "the file dialog has no name field";
        dialog->reject();
        return;
    }
    // Cleared first so that a name the dialog filled in does not get the typed path added to it.
    name->clear();
    QTest::keyClicks(name, path);
    // Enter accepts; if the dialog refuses the name it stays open, and poll later fails the test
    // and closes it.
    QTest::keyClick(name, Qt::Key_Return);
}

void KvUiDriver::handleDialog(QDialog *dialog)
{
    KvUiSeen seen;
    seen.kind = QStringLiteral("dialog");
    seen.title = dialog->windowTitle();
    m_seen.push_back(seen);
    if (m_dialogs.empty()) {
        ADD_FAILURE() << "a dialog opened with no answer queued: " << seen.title.toStdString();
        dialog->reject();
        return;
    }
    // The action is taken from the queue before it runs, so a dialog it opens in turn gets the
    // next queued answer.
    auto action = std::move(m_dialogs.front());
    m_dialogs.pop_front();
    action(dialog);
}

KvUrlCatcher::KvUrlCatcher(QObject *parent) : QObject(parent)
{
    // The slot is named by text, so it must remain a slot called "open" that takes a QUrl.
    for (const char *scheme : { "file", "http", "https" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

KvUrlCatcher::~KvUrlCatcher()
{
    // After this, openUrl for these schemes goes back to its default handling.
    for (const char *scheme : { "file", "http", "https" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void KvUrlCatcher::open(const QUrl &url) { m_urls << url; }

} // namespace kvtest
