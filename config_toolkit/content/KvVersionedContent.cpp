/*
 * Helpers for versioned content folders. pickNewestContent chooses the newest directory among
 * candidates, parseVersionedName splits "<name>-<ver>" text into a name and a version, and
 * contentFolderName finds which top-level library folder holds a template file. The functions
 * share no state. Failures come back as a KvError with code -1 and a translated message.
 */
#include "KvVersionedContent.h"

#include "config_toolkit/devicedb/IKvLocalPathUtils.h"

#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace content {

KvResultOrError<QDir> pickNewestContent(const QString &name, const QDir &searched,
                                        std::vector<KvVersionedDir> &&candidates)
{
    // Moving the candidates out and then clearing the source leaves the caller's vector empty on
    // every path, the error path included.
    std::vector<KvVersionedDir> taken = std::move(candidates);
    candidates.clear();
    if (taken.empty()) {
        return KvError(
            -1,
            QCoreApplication::translate("KvVersionedContent",
                                        "Did not find any content matching '%1' under '%2'")
                .arg(name, searched.absolutePath()));
    }
    // Only a strictly greater version replaces best, so ties keep the earlier index: for versions
    // v, w, w with w newer than v, best ends at 1.
    std::size_t best = 0;
    for (std::size_t i = 1; i < taken.size(); ++i) {
        if (taken[i].version > taken[best].version)
            best = i;
    }
    return taken[best].dir;
}

KvResultOrError<KvVersionedName> parseVersionedName(const QString &text)
{
    const int dash = text.lastIndexOf(QLatin1Char('-'));
    // A result of -1 (no hyphen) and a result of 0 (leading hyphen, which would leave an empty
    // name) are both rejected; "a-b-x" splits into "a-b" and "x", because only the last hyphen
    // counts.
    if (dash <= 0) {
        return KvError(-1,
                       QCoreApplication::translate("KvVersionedContent",
                                                   "'%1' is not a versioned name of the form %2")
                           .arg(text, QStringLiteral("<name>-<ver>")));
    }
    const KvResultOrError<KvVersion> version = KvVersion::fromString(text.mid(dash + 1));
    // A version text that does not parse returns the parse error unchanged.
    if (!version.hasValue())
        return version.error();
    return KvVersionedName { text.left(dash), version.value() };
}

QString contentFolderName(const personalities::KvPersonalityTemplateData &personalityTemplate,
                          const KvDesignFileContext &context)
{
    const QDir root = context.localPathUtils->librariesDir();
    // The path is made relative to the libraries root, so for root/L/personalities the first
    // segment is "L"; a file outside the root would give "..".
    const QString relative = root.relativeFilePath(personalityTemplate.file().absolutePath());
    return relative.split(QLatin1Char('/')).first();
}

} // namespace content
} // namespace config_toolkit
} // namespace orvo
