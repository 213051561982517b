#pragma once

#include "config_toolkit/IKvUserPrompt.h"

namespace orvo {
namespace config_toolkit {

// The editor's answer to the core's questions: message boxes parented to the
// active window. Without a widget application it answers as the console
// does, so a program may hand it down whatever application object it made.
class KvDialogUserPrompt : public IKvUserPrompt
{
public:
    void showArgumentErrors(const KvCommandLine &commandLine, const QString &errorText) override;
    void showReadFailure(const QString &message) override;
    bool acceptNewerFormat(const QString &generator, int supportedMajor, int loadedMajor) override;
    void commitPendingInput() override;
};

} // namespace config_toolkit
} // namespace orvo
