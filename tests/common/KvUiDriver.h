#pragma once

// Answers the modal windows and popup menus a test opens through the code
// under test (message boxes, file dialogs, other dialogs, context menus),
// from inside their own event loops, and records what each one showed. One
// driver lives for one test: answers are queued per kind, in order, before
// the action that opens the window; a window met with no answer queued is
// recorded, closed and fails the test, so that no test waits forever.
//
// Also catches what the code asks the desktop to open (KvUrlCatcher), so
// that no test starts another program.

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <deque>
#include <functional>

class QDialog;
class QFileDialog;
class QMenu;
class QTimer;

namespace kvtest {

// One modal window or popup menu met by the driver.
struct KvUiSeen
{
    QString kind; // "box", "menu", "file" or "dialog"
    QString title; // window title; a menu's own title
    QString text; // a box's text; a file dialog's directory
    QStringList entries; // a box's button texts, a menu's entry texts (no '&',
                         // no separators, hidden entries left out), a file
                         // dialog's name filters
    int icon = 0; // a box's QMessageBox::Icon
};

class KvUiDriver : public QObject
{
    Q_OBJECT
public:
    explicit KvUiDriver(QObject *parent = nullptr);
    ~KvUiDriver() override;

    // The next message box: a real click on that button.
    void answerBox(QMessageBox::StandardButton button);
    // The next popup menu: a real click on the entry with that text (its
    // '&' marks ignored); an empty text closes the menu with Escape.
    void chooseMenu(const QString &entryText);
    // The next file dialog: the path typed into its name field, then Enter;
    // an empty path cancels the dialog.
    void answerFile(const QString &path);
    // The next other modal dialog: the action does what a user would.
    void answerDialog(std::function<void(QDialog *)> action);

    const QVector<KvUiSeen> &seen() const { return m_seen; }
    void clearSeen() { m_seen.clear(); }
    // Answers queued and not used yet.
    int pending() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void poll();

private:
    void answer(QWidget *window);
    void handleMenu(QMenu *menu);
    void handleBox(QMessageBox *box);
    void handleFile(QFileDialog *dialog);
    void handleDialog(QDialog *dialog);

    QTimer *m_timer = nullptr;
    std::deque<QMessageBox::StandardButton> m_boxes;
    std::deque<QString> m_menus;
    std::deque<QString> m_files;
    std::deque<std::function<void(QDialog *)>> m_dialogs;
    QVector<KvUiSeen> m_seen;
    // The window answered last: while it stays visible (an answer that did
    // not close it, such as a file dialog refusing a name) it is not answered
    // again, but closed after a while.
    QPointer<QWidget> m_answered;
    int m_answeredTicks = 0;
};

// While alive, receives every URL of the "file", "http" and "https" schemes
// given to QDesktopServices::openUrl.
class KvUrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit KvUrlCatcher(QObject *parent = nullptr);
    ~KvUrlCatcher() override;

    const QList<QUrl> &urls() const { return m_urls; }

public slots:
    void open(const QUrl &url);

private:
    QList<QUrl> m_urls;
};

} // namespace kvtest
