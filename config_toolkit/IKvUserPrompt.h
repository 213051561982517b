#pragma once

#include <QString>

namespace orvo {
namespace config_toolkit {

class KvCommandLine;

// What the toolkit core asks of, or shows to, the user. The core owns the
// interface so that it needs no Gui: the console answer (`consoleUserPrompt`)
// asks nothing and shows nothing but the console's own lines, and an editor
// hands down a dialog answer (config_toolkit/ui).
class IKvUserPrompt
{
public:
    virtual ~IKvUserPrompt() = default;

    // Arguments that could not be used; their text is already on standard
    // error.
    virtual void showArgumentErrors(const KvCommandLine &commandLine, const QString &errorText) = 0;

    // A configuration could not be read (the message is not empty); the
    // editor goes on with the defaults.
    virtual void showReadFailure(const QString &message) = 0;

    // The configuration is of a newer format (`loadedMajor`) than the tool
    // reads (`supportedMajor`); `generator` names the tool. True reads it
    // anyway.
    virtual bool acceptNewerFormat(const QString &generator, int supportedMajor,
                                   int loadedMajor) = 0;

    // Takes what the user is still typing into the model before the model is
    // written out.
    virtual void commitPendingInput() = 0;
};

// The console's answer: the newer-format warning is printed and the file is
// read; nothing else is shown. One process-wide object without state.
IKvUserPrompt &consoleUserPrompt();

} // namespace config_toolkit
} // namespace orvo
