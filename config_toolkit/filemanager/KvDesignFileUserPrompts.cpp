/*
 * Builds every dialog of the design-file flows from Qt widgets on the active window, each created
 * and run modally inside one call. Helpers in the anonymous namespace carry the shared behaviour:
 * a scoped settings handle that enters the prompts' group, a scoped cursor swap, one message-box
 * routine and one list-selection dialog. Remembered answers (last MCU, companions, library hint
 * and confirmed library paths) live only in settings, so separate calls and separate instances see
 * the same values. Library trust is checked and recorded through canonicalLibraryPath, so both
 * compare the same form of a path.
 */
#include "KvDesignFileUserPrompts.h"

#include "KvBusyCursor.h"
#include "KvNewDesignData.h"

#include "config_toolkit/ui/KvNewDesignDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QVBoxLayout>

#include <utility>

namespace orvo {
namespace config_toolkit {

namespace {

// Every settings key below lives in this group; PromptSettings enters it for the lifetime of one
// handle.
const char promptSettingsGroup[] = "KvBackendWrapper";
const char confirmedLibrariesKey[] = "confirmed_libraries";
const char libraryFileName[] = "devicesupport.xml";

// The application's settings store, entered at the prompts' group.
class PromptSettings
{
public:
    // The store is named by the organization name and the application display name, so a prompt
    // reads and writes its remembered answers under those two names.
    PromptSettings()
        : m_settings(QCoreApplication::organizationName(),
                     QGuiApplication::applicationDisplayName())
    {
        m_settings.beginGroup(QLatin1String(promptSettingsGroup));
    }
    // Leaving the group in the destructor keeps each handle's scope balanced; handles are
    // short-lived locals, one per call.
    ~PromptSettings() { m_settings.endGroup(); }
    QSettings &operator*() { return m_settings; }
    QSettings *operator->() { return &m_settings; }

private:
    QSettings m_settings;
};

// A busy cursor set by the caller would otherwise hang over the dialog: the
// user gets the normal pointer while a prompt runs, and the caller's cursor
// back afterwards. Without an override cursor nothing changes.
class ArrowCursorWhilePrompting
{
public:
    // The arrow is pushed onto Qt's override-cursor stack only when something is already on it,
    // and the destructor pops it once; copying is deleted so no copy can pop a second time.
    ArrowCursorWhilePrompting() : m_pushed(QApplication::overrideCursor() != nullptr)
    {
        if (m_pushed)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowCursorWhilePrompting()
    {
        if (m_pushed)
            QApplication::restoreOverrideCursor();
    }
    ArrowCursorWhilePrompting(const ArrowCursorWhilePrompting &) = delete;
    ArrowCursorWhilePrompting &operator=(const ArrowCursorWhilePrompting &) = delete;

private:
    bool m_pushed;
};

void showMessage(QMessageBox::Icon icon, const QString &text, const QString &informativeText,
                 const QString &detailedText)
{
    const ArrowCursorWhilePrompting arrow;
    // Only an Ok button, made the default so Enter closes the box.
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    box.setInformativeText(informativeText);
    // Setting detailed text adds a details button to the box, so it is set only when there is
    // text.
    if (!detailedText.isEmpty())
        box.setDetailedText(detailedText);
    box.exec();
}

// The list question of selectDevice and selectChoice: entries (display name,
// id) in the given order; the id of the current entry when accepted.
QString selectFromList(const QString &labelText,
                       const std::vector<std::pair<QString, QString>> &entries)
{
    const ArrowCursorWhilePrompting arrow;
    QDialog dialog(QApplication::activeWindow());
    // The layout and widgets are parented to the dialog on the stack and are deleted with it when
    // the function returns.
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(labelText, &dialog);
    label->setWordWrap(true);
    auto *list = new QListWidget(&dialog);
    list->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    for (const auto &entry : entries) {
        auto *item = new QListWidgetItem(entry.first, list);
        // The id travels in the item's user-role data, so equal display names still map to their
        // own ids.
        item->setData(Qt::UserRole, entry.second);
    }
    // Preselecting the first row lets Ok return the first id without a click; an empty list leaves
    // no current item, and the result is empty, as on Cancel.
    if (list->count() > 0)
        list->setCurrentRow(0);
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return QString();
    return list->currentItem()->data(Qt::UserRole).toString();
}

// Where the library file dialog starts: beside the library file, in the
// library folder, or as near to a missing one as exists.
QString libraryStartDirectory(const QString &startPath)
{
    if (startPath.isEmpty())
        return QDir::currentPath();
    const QFileInfo info(startPath);
    // An existing folder is used itself, and an existing file gives its folder:
    // "/a/b/devicesupport.xml" starts in "/a/b".
    if (info.exists())
        return info.isDir() ? info.canonicalFilePath() : info.absoluteDir().canonicalPath();
    QDir dir = info.absoluteDir();
    if (dir.exists())
        return dir.canonicalPath();
    // cdUp succeeds only when the parent exists, so a missing "/a/b/x.xml" with no "/a/b" starts
    // in "/a" when that exists, otherwise in the current directory.
    if (dir.cdUp())
        return dir.canonicalPath();
    return QDir::currentPath();
}

// One library known under one name however it is reached (links, "..").
QString canonicalLibraryPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical form exists only for existing files; a missing one falls back to the cleaned
    // absolute path, so "lib/../d.xml" from "/w" becomes "/w/d.xml".
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

KvDesignFileUserPrompts::KvDesignFileUserPrompts(QObject *parent) : QObject(parent) { }

QString KvDesignFileUserPrompts::saveFileName()
{
    const ArrowCursorWhilePrompting arrow;
    QFileDialog dialog(QApplication::activeWindow(), tr("Save Design"), QDir::currentPath(),
                       tr("Design files (*.orvo)"));
    dialog.setDefaultSuffix(QStringLiteral(".orvo"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    // Cancel gives an empty name, which means nothing was chosen.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QMessageBox::StandardButton KvDesignFileUserPrompts::askSaveChanges(bool allowDiscard)
{
    const ArrowCursorWhilePrompting arrow;
    // Without allowDiscard there is no No button, so the user can only save or cancel; the pressed
    // standard button is returned as it is.
    const QMessageBox::StandardButtons buttons = allowDiscard
        ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
        : QMessageBox::Yes | QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                    tr("The document has been modified.\nDo you want to save your changes?"),
                    buttons, QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString KvDesignFileUserPrompts::openFileName()
{
    const ArrowCursorWhilePrompting arrow;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), tr("Open Design"),
                                        QDir::currentPath(), tr("Design files (*.orvo)"));
}

std::unique_ptr<KvOpenNewFileData>
KvDesignFileUserPrompts::newDesignData(const QString &path, std::optional<QString> mcu,
                                       std::optional<QStringList> companions,
                                       LibraryCallback libraryCallback)
{
    // The cancelled answer is made first and replaced only on acceptance; its result 0 differs
    // from the accepted result 1 that openFile and newFile look for.
    auto answer =
        std::make_unique<KvNewDesignData>(0, QString(), std::vector<QString>(), QString(), 0);
    const ArrowCursorWhilePrompting arrow;
    PromptSettings settings;

    KvNewDesignDialog dialog(QApplication::activeWindow());
    dialog.setMinimumSize(200, 100);
    {
        // The first fill calls the library callback under a busy cursor, nested inside the arrow
        // swap.
        const KvBusyCursor wait;
        dialog.setFileName(path);
        const KvNewDesignDataUpdate update =
            libraryCallback(dialog.fileName(), dialog.deviceSupportLibraryFileName());
        // Caller presets win over the remembered MCU and companions, but only for this first fill.
        const QString mcuName = mcu ? *mcu : settings->value(QStringLiteral("mpn")).toString();
        const QStringList companionNames = companions
            ? *companions
            : settings->value(QStringLiteral("companion_mpns")).toStringList();
        dialog.setMpnLists(update, mcuName, companionNames);
    }

    // A library picked through the file dialog is set with source kind 1, and
    // deviceSupportLibraryLocation has already recorded it as confirmed.
    connect(&dialog, &KvNewDesignDialog::customDeviceSupportLibraryRequested, &dialog,
            [this, &dialog](const QString &current) {
                const QString chosen = deviceSupportLibraryLocation(current);
                if (!chosen.isEmpty())
                    dialog.setDeviceSupportLibraryFileName(chosen, 1);
            });
    // Refilling the lists changes the library text, which would set off the
    // refresh again: one refresh at a time.
    bool refreshing = false;
    const auto refresh = [&dialog, &refreshing, &settings, &libraryCallback] {
        if (refreshing)
            return;
        refreshing = true;
        {
            const KvBusyCursor wait;
            const KvNewDesignDataUpdate update =
                libraryCallback(dialog.fileName(), dialog.deviceSupportLibraryFileName());
            // A refill offers the remembered choices (the presets of the first
            // fill are spent); what the user picked since in the dialog wins
            // over them where the new lists still hold it.
            dialog.setMpnLists(update, settings->value(QStringLiteral("mpn")).toString(),
                               settings->value(QStringLiteral("companion_mpns")).toStringList());
        }
        refreshing = false;
    };
    // The first fill above runs before these connections exist, so it does not set off a refresh;
    // later changes of the file name or the library text do.
    connect(&dialog, &KvNewDesignDialog::fileNameChanged, &dialog, refresh);
    connect(&dialog, &KvNewDesignDialog::deviceSupportLibraryFileNameChanged, &dialog, refresh);

    // Only on acceptance are the choices remembered for the next dialog and its refreshes; the
    // device list puts the MCU first, then the checked companions, so MCU "m" with companions "c1"
    // and "c2" gives m, c1, c2.
    if (dialog.exec() == QDialog::Accepted) {
        const QString fileName = dialog.fileName();
        const QString mcuName = dialog.mcuMpn();
        const QStringList companionNames = dialog.checkedCompanionMpns();
        settings->setValue(QStringLiteral("mpn"), mcuName);
        settings->setValue(QStringLiteral("companion_mpns"), companionNames);
        std::vector<QString> devices;
        devices.push_back(mcuName);
        devices.insert(devices.end(), companionNames.begin(), companionNames.end());
        // Result QDialog::Accepted, which is 1, marks the answer as accepted for the callers.
        answer = std::make_unique<KvNewDesignData>(QDialog::Accepted, fileName, std::move(devices),
                                                   dialog.deviceSupportLibraryFileName(),
                                                   dialog.deviceSupportLibrarySource());
    }
    return answer;
}

QString KvDesignFileUserPrompts::selectDevice(const std::vector<config::ipc::KvDcDevice> &devices)
{
    std::vector<std::pair<QString, QString>> entries;
    for (const auto &device : devices) {
        entries.emplace_back(QString::fromStdString(device.displayName),
                             QString::fromStdString(device.id));
    }
    // This is the same list dialog as selectChoice, so an empty string means cancelled or no
    // devices.
    return selectFromList(tr("Select the device to edit the configuration of."), entries);
}

QString KvDesignFileUserPrompts::deviceSupportLibraryLocation(const QString &currentPath)
{
    const ArrowCursorWhilePrompting arrow;
    PromptSettings settings;
    const QString hint = settings->value(QStringLiteral("hint")).toString();
    QString startPath = currentPath;
    // The remembered hint replaces the current path only when that path is empty or missing; an
    // existing current library always wins.
    if (!hint.isEmpty() && (currentPath.isEmpty() || !QFileInfo::exists(currentPath)))
        startPath = hint;
    const QString startDirectory = libraryStartDirectory(startPath);
    // The dialog opens on the library file name inside the start folder and filters for that exact
    // file name.
    const QString chosen = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), tr("Select 'Device Support Library' location."),
        QDir(startDirectory).filePath(QLatin1String(libraryFileName)),
        tr("Library (%1)").arg(QLatin1String(libraryFileName)));
    if (!chosen.isEmpty()) {
        // A picked file becomes the next hint and is recorded as confirmed, since the user chose
        // it.
        settings->setValue(QStringLiteral("hint"), chosen);
        rememberDeviceSupportLibraryConfirmed(chosen);
    }
    return chosen;
}

QString
KvDesignFileUserPrompts::selectChoice(const QString &message,
                                      const std::vector<config::ipc::KvParamChoice> &choices)
{
    std::vector<std::pair<QString, QString>> entries;
    for (const auto &choice : choices) {
        entries.emplace_back(QString::fromStdString(choice.displayName),
                             QString::fromStdString(choice.id));
    }
    return selectFromList(message, entries);
}

void KvDesignFileUserPrompts::showError(const QString &text, const QString &informativeText,
                                        const QString &detailedText)
{
    showMessage(QMessageBox::Critical, text, informativeText, detailedText);
}

void KvDesignFileUserPrompts::showInformation(const QString &text, const QString &informativeText,
                                              const QString &detailedText)
{
    showMessage(QMessageBox::Information, text, informativeText, detailedText);
}

void KvDesignFileUserPrompts::showWarning(const QString &text, const QString &informativeText,
                                          const QString &detailedText)
{
    showMessage(QMessageBox::Warning, text, informativeText, detailedText);
}

bool KvDesignFileUserPrompts::confirmDeviceSupportLibrary(const QString &libraryPath,
                                                          int librarySource)
{
    // Source kinds other than 1 and 2 pass without a question; 1 is the kind that newDesignData
    // sets for a library picked in its dialog.
    if (librarySource != 1 && librarySource != 2)
        return true;
    if (isDeviceSupportLibraryConfirmed(libraryPath))
        return true;
    const ArrowCursorWhilePrompting arrow;
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                    tr("The design uses the device support library\n%1\nwhich has not been "
                       "confirmed yet.")
                        .arg(QDir::toNativeSeparators(canonicalLibraryPath(libraryPath))),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setInformativeText(tr("The tools of a device support library run while designs that "
                              "use it are opened and generated. Use this library only if you "
                              "trust where it comes from.\nDo you trust this library?"));
    // No is the default, so Enter declines; any way of closing the box other than Yes also
    // declines.
    box.setDefaultButton(QMessageBox::No);
    // A refusal is not stored, so the same library is asked about again the next time.
    if (box.exec() != QMessageBox::Yes)
        return false;
    rememberDeviceSupportLibraryConfirmed(libraryPath);
    return true;
}

bool KvDesignFileUserPrompts::isDeviceSupportLibraryConfirmed(const QString &libraryPath)
{
    PromptSettings settings;
    // The stored list holds canonical paths, so a library reached through a link or ".." matches
    // its earlier entry.
    return settings->value(QLatin1String(confirmedLibrariesKey))
        .toStringList()
        .contains(canonicalLibraryPath(libraryPath));
}

void KvDesignFileUserPrompts::rememberDeviceSupportLibraryConfirmed(const QString &libraryPath)
{
    PromptSettings settings;
    QStringList confirmed = settings->value(QLatin1String(confirmedLibrariesKey)).toStringList();
    const QString canonical = canonicalLibraryPath(libraryPath);
    // A path already listed is not appended again.
    if (confirmed.contains(canonical))
        return;
    confirmed << canonical;
    settings->setValue(QLatin1String(confirmedLibrariesKey), confirmed);
}

} // namespace config_toolkit
} // namespace orvo
