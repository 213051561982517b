#pragma once

#include "config_toolkit/filemanager/KvOpenNewFileData.h"
#include "config_toolkit/ui/KvNewDesignDataUpdate.h"

#include "config/ipc/configurator_backend_types.h"

#include <QMessageBox>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvo {
namespace config_toolkit {

// Every question the design-file flows put to the user, and their messages.
// The flows hold a pointer to one of these and never open a window
// themselves, so a subclass can answer for the user (tests, scripts). Each
// operation builds its dialog afresh; nothing is kept between questions but
// the remembered answers in the settings group "KvBackendWrapper".
class KvDesignFileUserPrompts : public QObject
{
    Q_OBJECT

public:
    // Called with the dialog's file-name text and its library text; answers
    // with the devices the library offers and the library actually used.
    using LibraryCallback =
        std::function<KvNewDesignDataUpdate(const QString &designPath, const QString &libraryPath)>;

    explicit KvDesignFileUserPrompts(QObject *parent = nullptr);

    virtual QString saveFileName();
    virtual QMessageBox::StandardButton askSaveChanges(bool allowDiscard);
    virtual QString openFileName();
    // Always a KvNewDesignData; result 0 and empty fields when cancelled.
    virtual std::unique_ptr<KvOpenNewFileData> newDesignData(const QString &path,
                                                             std::optional<QString> mcu,
                                                             std::optional<QStringList> companions,
                                                             LibraryCallback libraryCallback);
    virtual QString selectDevice(const std::vector<config::ipc::KvDcDevice> &devices);
    virtual QString deviceSupportLibraryLocation(const QString &currentPath);
    virtual QString selectChoice(const QString &message,
                                 const std::vector<config::ipc::KvParamChoice> &choices);
    virtual void showError(const QString &text, const QString &informativeText,
                           const QString &detailedText);
    virtual void showInformation(const QString &text, const QString &informativeText,
                                 const QString &detailedText);
    virtual void showWarning(const QString &text, const QString &informativeText,
                             const QString &detailedText);
    // A library's tools run while designs that use it are opened and
    // generated, and a design picks its library itself (its hint or a library
    // beside it), so a downloaded design could bring its own code. Before such
    // a library (source kind 1 or 2) is used the user confirms it once; the
    // answer "yes" is remembered per canonical library path. The command-line
    // override (0) and the SDK library (3) are trusted. True when the library
    // may be used.
    virtual bool confirmDeviceSupportLibrary(const QString &libraryPath, int librarySource);

    // Whether the library (by its canonical path) was confirmed before, and
    // recording that it is; a library the user picked in a dialog counts as
    // confirmed.
    static bool isDeviceSupportLibraryConfirmed(const QString &libraryPath);
    static void rememberDeviceSupportLibraryConfirmed(const QString &libraryPath);
};

} // namespace config_toolkit
} // namespace orvo
