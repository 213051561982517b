/*
 * Supplies the console's answer to the toolkit's user questions: one function-local static object
 * that shows nothing except the newer-format warning.
 */
#include "IKvUserPrompt.h"

#include "KvApplicationInfo.h"
#include "KvConfigFileManager.h"

namespace orvo {
namespace config_toolkit {

namespace {

class KvConsoleUserPrompt : public IKvUserPrompt
{
public:
    void showArgumentErrors(const KvCommandLine &, const QString &) override { }
    void showReadFailure(const QString &) override { }

    bool acceptNewerFormat(const QString &generator, int supportedMajor, int loadedMajor) override
    {
        printMessage(
            KvConfigFileManager::tr("Warning: %1 expect configuration version %2 or less but %3 is "
                                    "loaded.")
                .arg(generator, QString::number(supportedMajor), QString::number(loadedMajor)));
        // The warning is only printed, and the newer file is always read on.
        return true;
    }

    void commitPendingInput() override { }
};

} // namespace

IKvUserPrompt &consoleUserPrompt()
{
    // Built on the first call and shared by every caller for the rest of the process.
    static KvConsoleUserPrompt prompt;
    return prompt;
}

} // namespace config_toolkit
} // namespace orvo
