/*
 * Builds the generated notices header, in which each root-cause design notice of severity 0 or 1
 * becomes an #error or #warning directive, so that compiling any generated header that includes it
 * reports the notice. writeNoticesHeader makes the directory, collects the directives, wraps them
 * in an include guard and a licence header, writes the file only when its text changed, and then
 * registers the file with the output. prependNoticesInclude adds the matching include line to
 * another generated header.
 */
#include "KvNoticesHeader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

namespace {

QString trNotices(const char *text) { return QCoreApplication::translate("KvNoticesHeader", text); }

} // namespace

const QString &noticesBaseName()
{
    // Built once on first call; the returned reference stays valid for the rest of the program,
    // and noticesFileName builds on it.
    static const QString name = QStringLiteral("kvcfg_") + QStringLiteral("notices");
    return name;
}

const QString &noticesFileName()
{
    static const QString name = noticesBaseName() + QStringLiteral(".h");
    return name;
}

void appendNoticeDirectives(QString &text, const std::vector<KvDesignNotice> &notices)
{
    for (const KvDesignNotice &notice : notices) {
        if (!notice.isRootCause)
            continue;
        const char *directive = nullptr;
        // Severities other than 0 and 1, negative ones included, produce no directive at all.
        if (notice.severity == 0)
            directive = "#error \"%1\"\n";
        else if (notice.severity == 1)
            directive = "#warning \"%1\"\n";
        else
            continue;
        // Both texts in one fill, so a "%2" in the message stays as it is;
        // then made fit for a string literal on one line.
        const QString noticeText =
            trNotices("%1 (%2)").arg(notice.message, notice.ownerPathDisplay);
        text += QString::fromLatin1(directive).arg(directiveStringText(noticeText));
    }
}

KvError writeNoticesHeader(KvCodeGenOutput &output, const std::vector<KvDesignNotice> &notices,
                           const QString &outputDirectory, const KvGeneratorInfo &info)
{
    const KvError created = createDirectory(outputDirectory);
    if (created.isError())
        return created;
    QString text;
    appendNoticeDirectives(text, notices);
    // The guard is applied to the directives alone, before the licence text is added.
    wrapIncludeGuard(text, noticesBaseName());
    licenseHeader(
        text, noticesFileName(),
        trNotices("Contains warnings and errors that occurred while generating code for the "
                  "design."),
        info);
    const QString path = QDir(outputDirectory).filePath(noticesFileName());
    bool written = false;
    // The `written` flag is not read: the header is registered whether or not its content changed
    // on disk.
    const KvError error = writeFileIfChanged(path, text, written);
    if (error.isError())
        return error;
    // Reached only after a successful write, so a failed write leaves the output without this
    // file.
    output.addGeneratedFile(QFileInfo(path));
    return KvError::success();
}

void prependNoticesInclude(QString &text)
{
    // The include names a bare file name with no directory part, so it resolves only beside the
    // notices header.
    text.prepend(QStringLiteral("#include \"%1\"\n").arg(noticesFileName()));
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
