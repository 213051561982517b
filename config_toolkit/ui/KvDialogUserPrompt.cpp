/*
 * Answers each prompt with a message box parented to the active window, or, without a widget
 * application, hands the same arguments to consoleUserPrompt.
 */
#include "KvDialogUserPrompt.h"

#include "KvUiHelpers.h"

#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/KvConfigFileManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace orvo {
namespace config_toolkit {

void KvDialogUserPrompt::showArgumentErrors(const KvCommandLine &commandLine,
                                            const QString &errorText)
{
    // Each method checks this before anything else, so no message box is created without a widget
    // application.
    if (!isWidgetApplication()) {
        consoleUserPrompt().showArgumentErrors(commandLine, errorText);
        return;
    }
    // The box shows the error, a line break, then the command line's full help text.
    const QString text = errorText + QLatin1Char('\n') + commandLine.helpText();
    // Unlike the other boxes, the title is a fixed text and not the application's display name.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Command line arguments:"), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    // exec blocks until the user dismisses the box.
    box.exec();
}

void KvDialogUserPrompt::showReadFailure(const QString &message)
{
    if (!isWidgetApplication()) {
        consoleUserPrompt().showReadFailure(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(),
                          message, QMessageBox::Ok);
}

bool KvDialogUserPrompt::acceptNewerFormat(const QString &generator, int supportedMajor,
                                           int loadedMajor)
{
    if (!isWidgetApplication())
        return consoleUserPrompt().acceptNewerFormat(generator, supportedMajor, loadedMajor);
    // The question keeps the manager's translation context.
    const auto answer = QMessageBox::critical(
        QApplication::activeWindow(), QGuiApplication::applicationDisplayName(),
        KvConfigFileManager::tr("%1 expect configuration version %2 or less but %3 is "
                                "loaded. Do you want to proceed?")
            .arg(generator, QString::number(supportedMajor), QString::number(loadedMajor)),
        QMessageBox::Yes | QMessageBox::No);
    // Any answer other than Yes, closing the box included, refuses the newer format.
    return answer == QMessageBox::Yes;
}

// Unlike the other answers, this one has no console branch: it always calls commitFocusedWidget.
void KvDialogUserPrompt::commitPendingInput() { commitFocusedWidget(); }

} // namespace config_toolkit
} // namespace orvo
