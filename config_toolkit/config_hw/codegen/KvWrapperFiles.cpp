/*
 * Writes the wrapper header and source that collect all generated code. The header includes every
 * header already registered with the output, in registration order, and declares init_kvcfg_all.
 * The source defines that function as a call to each recorded init function, in recorded order.
 * Both functions read those lists at call time, so they must run after every other file and init
 * function has been registered.
 */
#include "KvWrapperFiles.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

namespace {

QString trWrapper(const char *text) { return QCoreApplication::translate("KvWrapperFiles", text); }

// Writes the text when it changed and records the file as written; a failed
// write records nothing.
KvError writeWrapperFile(KvCodeGenOutput &output, const QString &path, const QString &text)
{
    // The `written` flag is not read: the file is recorded whether or not it changed.
    bool written = false;
    const KvError error = writeFileIfChanged(path, text, written);
    if (error.isError())
        return error;
    // Directly, not as a header: the wrapper header never includes itself.
    output.writtenFiles().push_back(QFileInfo(path));
    return KvError::success();
}

} // namespace

const QString &wrapperBaseName()
{
    static const QString name = QStringLiteral("kvcfg");
    return name;
}

KvError writeWrapperHeader(KvCodeGenOutput &output, const KvGeneratorInfo &info)
{
    // "kvcfg.h", placed in the output directory.
    const QString fileName = wrapperBaseName() + QStringLiteral(".h");
    QString text;
    for (const QString &header : output.headers())
        text += QStringLiteral("#include \"%1\"\n").arg(header);
    // The "(void)" form declares a C function that takes no arguments.
    text += QStringLiteral("\nvoid init_kvcfg_all(void);\n\n");
    // The extern-C wrapping covers the includes and the prototype, the include guard wraps that,
    // and the licence text is added last.
    wrapExternC(text);
    wrapIncludeGuard(text, wrapperBaseName());
    licenseHeader(text, fileName,
                  trWrapper("Simple wrapper header containing all generated files."), info);
    return writeWrapperFile(output, output.outputDirectory().filePath(fileName), text);
}

KvError writeWrapperSource(KvCodeGenOutput &output, const KvGeneratorInfo &info)
{
    const QString fileName = wrapperBaseName() + QStringLiteral(".c");
    // The source includes its own header, so the definition is checked against the prototype.
    QString text = QStringLiteral("#include \"%1.h\"\n\n").arg(wrapperBaseName());
    text += QStringLiteral("void init_kvcfg_all(void)\n{\n");
    // Each recorded name is called with no arguments, one per line; "init_uart0", for example,
    // gives "\tinit_uart0();".
    for (const QString &function : output.initFunctions())
        text += QLatin1Char('\t') + function + QStringLiteral("();\n");
    text += QStringLiteral("}\n");
    licenseHeader(text, fileName, trWrapper("Wrapper function to initialize all generated code."),
                  info);
    return writeWrapperFile(output, output.outputDirectory().filePath(fileName), text);
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
