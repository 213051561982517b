// Firmware items, their conditions and the aliases of their instances come
// from personality templates and designs, which are outside input. Whatever
// they hold, writing the header and source of a generated pair, the code
// preview and the tool commands never crashes, gives the same result twice,
// and every macro that a "#define" (or "#ifndef") line names is one C
// identifier: the alias replicas, the items' own names (built here as C
// identifiers around an INST_NAME mark) and the required-version macros of
// any library id.
//
// Input: a first byte N, then N control bytes, read one at a time for every
// choice (0 once used up), then fields separated by NUL bytes:
//   0  the instance name (made a C identifier, as the design makes it);
//   1  the aliases, separated by ',';
//   2  library ids, separated by ',';
//   3+ free texts (values, types, signatures, bodies, guards, conditions).
// Line breaks and '#' are taken out of the free texts, so that any
// preprocessor line in the output is one that the writers made.
#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/config_hw/codegen/KvFirmwareText.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"
#include "config_toolkit/expressions/KvExprContextMath.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::personalities;
using config_hw::KvToolCommand;

namespace {

// Answers the instance name and a few names of every kind; an ERROR for
// "bad"; nothing else (an undefined identifier fails the evaluation).
class FirmwareTextFuzzContext : public expressions::IKvExprContext
{
public:
    explicit FirmwareTextFuzzContext(const QString &instanceName) : m_instanceName(instanceName) { }

    std::optional<expressions::KvExprItem> lookupIdentifier(const expressions::KvExprTypeMgr &mgr,
                                                            const QString &name) override
    {
        if (name == QLatin1String("INST_NAME"))
            return expressions::KvExprItem(mgr.stringType(), m_instanceName);
        if (name == QLatin1String("on"))
            return expressions::KvExprItem(mgr.boolType(), true);
        if (name == QLatin1String("off"))
            return expressions::KvExprItem(mgr.boolType(), false);
        if (name == QLatin1String("n"))
            return expressions::KvExprItem(mgr.int64Type(), qint64(4));
        if (name == QLatin1String("gate"))
            return expressions::KvExprItem(mgr.stringType(), QStringLiteral("FW_GATE"));
        if (name == QLatin1String("bad"))
            return mgr.makeError(QStringLiteral("bad failed"));
        return std::nullopt;
    }

    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &, const QString &,
                 const std::vector<expressions::KvExprItem> &) override
    {
        return std::nullopt;
    }

private:
    QString m_instanceName;
};

class FirmwareTextFuzzInput
{
public:
    FirmwareTextFuzzInput(const uint8_t *data, size_t size)
    {
        const QByteArray input(reinterpret_cast<const char *>(data), int(size));
        const int controlSize = input.isEmpty() ? 0 : uchar(input.at(0));
        m_control = input.mid(1, controlSize);
        for (const QByteArray &part : input.mid(1 + controlSize).split('\0'))
            m_fields << QString::fromUtf8(part);
        for (int i = 3; i < m_fields.size(); ++i)
            m_texts << freeText(m_fields.at(i));
        // Texts every run may pick, whatever the input brings.
        m_texts << QString() << QStringLiteral("true") << QStringLiteral("false")
                << QStringLiteral("`${on}`") << QStringLiteral("`${off}`")
                << QStringLiteral("`${bad}`") << QStringLiteral("`${INST_NAME}`")
                << QStringLiteral("`${gate}`") << QStringLiteral("`${n + 1}`")
                << QStringLiteral("void %1(void)") << QStringLiteral("%1 `${INST_NAME}`");
    }

    QString field(int index) const { return m_fields.value(index); }

    int byte() { return m_next < m_control.size() ? uchar(m_control.at(m_next++)) : 0; }
    bool flag() { return (byte() & 1) != 0; }
    QString text() { return m_texts.at(byte() % m_texts.size()); }

    // A name that is a C identifier around an optional INST_NAME mark, from
    // the letters, digits and underscores of a free text.
    QString name()
    {
        QString prefix = identifierChars(text());
        while (!prefix.isEmpty() && prefix.at(0).isDigit())
            prefix.remove(0, 1);
        const bool mark = byte() % 4 != 0;
        const QString suffix = identifierChars(text());
        if (!mark && prefix.isEmpty())
            prefix = QStringLiteral("n");
        return prefix + (mark ? QStringLiteral("`${INST_NAME}`") : QString()) + suffix;
    }

private:
    static QString freeText(QString text)
    {
        text.remove(QLatin1Char('\n'));
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('#'));
        return text;
    }

    static QString identifierChars(const QString &text)
    {
        QString result;
        for (const QChar c : text) {
            if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_'))
                result += c;
        }
        return result;
    }

    QByteArray m_control;
    int m_next = 0;
    QStringList m_fields;
    QStringList m_texts;
};

void firmwareTextAddItem(FirmwareTextFuzzInput &in, KvPersonalityFirmware &firmware)
{
    const QString include = in.text();
    switch (in.byte() % 6) {
    case 0:
        firmware.includes.push_back({ { in.text(), in.text(), in.text() }, include });
        break;
    case 1:
        firmware.defines.push_back(
            { { in.text(), in.text(), in.name(), in.text(), in.text(), in.text() }, include });
        break;
    case 2: {
        KvPersonalityFwVariable variable { in.text(), in.text(), in.name(), in.text(), in.text(),
                                           {},        in.text(), in.text(), in.text() };
        const int members = in.byte() % 4;
        for (int i = 0; i < members; ++i)
            variable.members.push_back({ in.text(), in.text(), in.text() });
        firmware.variables.push_back({ variable, include });
        break;
    }
    case 3:
        firmware.functions.push_back({ { in.text(), in.text(), in.flag() ? in.name() : QString(),
                                         in.text(), in.text(), in.text() },
                                       include });
        break;
    case 4:
        firmware.instructions.push_back({ { in.text(), in.text(), in.text() }, include });
        break;
    default:
        firmware.tools.push_back({ { in.text(), QStringList { in.text(), in.text() } }, include });
        break;
    }
}

bool firmwareTextIsIdentifier(const QString &text)
{
    if (text.isEmpty() || text.at(0).isNumber())
        return false;
    for (const QChar c : text) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

// Every macro that a "#define" or "#ifndef" line names is one identifier.
void firmwareTextCheckMacros(const QString &text)
{
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (line.startsWith(QLatin1Char('\t')))
            line.remove(0, 1);
        for (const QLatin1String directive :
             { QLatin1String("#define "), QLatin1String("#ifndef ") }) {
            if (!line.startsWith(directive))
                continue;
            const QString macro = line.mid(directive.size()).section(QLatin1Char(' '), 0, 0);
            if (!firmwareTextIsIdentifier(macro))
                abort();
        }
    }
}

struct FirmwareTextFuzzRun
{
    KvError sources = KvError::success();
    QString header;
    QString source;
    QStringList registered;
    KvError preview = KvError::success();
    QString previewText;
    KvError tools = KvError::success();
    std::vector<KvToolCommand> commands;

    bool operator==(const FirmwareTextFuzzRun &o) const
    {
        return sources == o.sources && header == o.header && source == o.source
            && registered == o.registered && preview == o.preview && previewText == o.previewText
            && tools == o.tools && commands == o.commands;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A fresh evaluator per input keeps memory flat over a long run.
    expressions::KvExprEval evaluator;
    expressions::KvExprEval::ScopedInstance scoped(evaluator);

    FirmwareTextFuzzInput in(data, size);
    QString instanceName = toCIdentifier(in.field(0));
    if (instanceName.isEmpty())
        instanceName = QStringLiteral("inst");
    const QStringList aliases = in.field(1).split(QLatin1Char(','));

    FirmwareTextFuzzContext own(instanceName);
    expressions::KvExprContextMath math;
    expressions::KvExprContextFormatting formatting;
    expressions::KvExprContextChain chain { &own, &math, &formatting };

    std::vector<KvPersonalityFirmwareEntry> blocks(1 + in.byte() % 2);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].context = &chain;
        blocks[i].aliases = aliases;
        if (i > 0)
            std::reverse(blocks[i].aliases.begin(), blocks[i].aliases.end());
    }
    const int items = in.byte() % 16;
    for (int i = 0; i < items; ++i)
        firmwareTextAddItem(in, blocks[std::size_t(in.byte()) % blocks.size()].firmware);

    config_hw::codegen::KvLibraryRequirements requirements;
    for (const QString &id : in.field(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int major = in.byte() % 10;
        const int minor = in.byte() % 10;
        const int patch = in.byte() % 11 - 1;
        const int build = in.byte() % 11 - 1;
        requirements.insert_or_assign(id, KvVersion(major, minor, patch, build));
    }
    const QString baseName = QStringLiteral("kvcfg_") + in.text();

    const auto run = [&] {
        FirmwareTextFuzzRun result;
        result.sources = config_hw::codegen::writePersonalitySources(
            blocks, requirements, baseName, QStringLiteral("fuzz"),
            [&](const QString &name) { result.registered << name; }, result.header, result.source,
            KvGeneratorInfo());
        const KvResultOrError<QString> preview = config_hw::codegen::personalityPreviewText(
            blocks[0].firmware, aliases, chain, baseName);
        result.preview = preview.error();
        if (preview.hasValue())
            result.previewText = preview.value();
        result.tools = config_hw::codegen::collectToolCommands(blocks, result.commands);
        return result;
    };
    const FirmwareTextFuzzRun first = run();
    if (!(run() == first))
        abort();
    firmwareTextCheckMacros(first.header);
    firmwareTextCheckMacros(first.source);
    firmwareTextCheckMacros(first.previewText);
    return 0;
}
