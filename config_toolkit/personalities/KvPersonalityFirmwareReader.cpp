/*
 * Turns the firmware section of a personality template into a KvPersonalityFirmware.
 * readPersonalityFirmware walks the section's child elements and reads every attribute of one
 * while the reader still stands on its start tag. It then either skips the element or lets a
 * helper walk its Member or Arg children, so each step ends on that element's end tag. Each item
 * goes through firmwareReaderAppend, which expands repeated items with expandRepeat and appends
 * the copies to the list of its kind. Unknown elements are skipped whole.
 */
#include "KvPersonalityFirmwareReader.h"

#include "KvRepeatExpansion.h"

namespace orvo {
namespace config_toolkit {
namespace personalities {

namespace {

// An absent attribute gives an empty string, so absent and empty look alike here; hasAttribute is
// checked where the difference matters.
QString firmwareReaderText(const QXmlStreamReader &reader, const char *name)
{
    return reader.attributes().value(QLatin1String(name)).toString();
}

// The fallback replaces both an absent and an empty attribute.
QString firmwareReaderTextOr(const QXmlStreamReader &reader, const char *name,
                             const QString &fallback)
{
    const QString text = firmwareReaderText(reader, name);
    return text.isEmpty() ? fallback : text;
}

template<typename T>
void firmwareReaderAppend(std::vector<KvConditionalFirmware<T>> &list,
                          const KvConditionalFirmware<T> &item, int count,
                          const char *element = nullptr)
{
    // The element name is forwarded only when given, which picks the other expandRepeat overload;
    // only ConfigStruct passes one here. The copies land after all earlier items, in the order
    // expandRepeat returns them.
    for (auto &made : element ? expandRepeat(item, count, element) : expandRepeat(item, count))
        list.push_back(std::move(made));
}

// The members of a "ConfigStruct", each expanded by its own count ("##").
std::vector<KvPersonalityFwMember> firmwareReaderMembers(QXmlStreamReader &reader)
{
    std::vector<KvPersonalityFwMember> members;
    // Stops at the struct's end tag; skipCurrentElement after each child moves onto that child's
    // end tag, so non-Member children are passed over too.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Member")) {
            const KvPersonalityFwMember member {
                firmwareReaderText(reader, "name"), firmwareReaderText(reader, "value"),
                reader.attributes().hasAttribute(QLatin1String("include"))
                    ? firmwareReaderText(reader, "include")
                    : QStringLiteral("true")
            };
            // A member without a count is taken once, its "##" read as 0.
            const int count = reader.attributes().hasAttribute(QLatin1String("count"))
                ? firmwareReaderText(reader, "count").toInt(nullptr, 10)
                : 1;
            // The copies of one member stay together, in the struct's member order.
            for (auto &made : expandRepeat(member, count))
                members.push_back(std::move(made));
        }
        reader.skipCurrentElement();
    }
    return members;
}

std::vector<QString> firmwareReaderToolArgs(QXmlStreamReader &reader)
{
    std::vector<QString> args;
    // Arg values are kept in file order; other children are skipped.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Arg"))
            args.push_back(firmwareReaderText(reader, "value"));
        reader.skipCurrentElement();
    }
    return args;
}

} // namespace

KvPersonalityFirmware readPersonalityFirmware(QXmlStreamReader &reader)
{
    KvPersonalityFirmware firmware;
    // Ends on the section's end tag, which is where the caller finds the reader.
    while (reader.readNextStartElement()) {
        // All attributes are taken now: once the element is skipped or its children are read, the
        // reader stands on an end tag and attributes() is empty.
        const QString name = firmwareReaderText(reader, "name");
        const QString type = firmwareReaderText(reader, "type");
        const QString value = firmwareReaderText(reader, "value");
        const QString const_ = firmwareReaderText(reader, "const");
        const QString public_ = firmwareReaderText(reader, "public");
        const QString include = firmwareReaderText(reader, "include");
        const QString guard = firmwareReaderText(reader, "guard");
        const QString preventOverride = firmwareReaderText(reader, "preventOverride");
        // An absent or non-numeric repeatCount gives 0.
        const int count = firmwareReaderText(reader, "repeatCount").toInt(nullptr, 10);
        const QString element = reader.name().toString();

        if (element == QLatin1String("ConfigInclude")) {
            // Includes and defines replicate for aliases unless the attribute says otherwise;
            // instructions below default to not replicating.
            const QString replicate =
                firmwareReaderTextOr(reader, "replicateForAliases", QStringLiteral("true"));
            reader.skipCurrentElement();
            firmwareReaderAppend(firmware.includes, { { guard, replicate, value }, include },
                                 count);
        } else if (element == QLatin1String("ConfigInstruction")) {
            const QString replicate =
                firmwareReaderTextOr(reader, "replicateForAliases", QStringLiteral("false"));
            reader.skipCurrentElement();
            firmwareReaderAppend(firmware.instructions, { { guard, replicate, value }, include },
                                 count);
        } else if (element == QLatin1String("ConfigDefine")) {
            const QString replicate =
                firmwareReaderTextOr(reader, "replicateForAliases", QStringLiteral("true"));
            reader.skipCurrentElement();
            firmwareReaderAppend(
                firmware.defines,
                { { guard, replicate, name, value, public_, preventOverride }, include }, count);
        } else if (element == QLatin1String("ConfigStruct")) {
            // Structs, variables and functions take the public text as their default, e.g.
            // public="true" with no replicateForAliases gives "true", and neither attribute gives
            // an empty text.
            const QString replicate = firmwareReaderTextOr(reader, "replicateForAliases", public_);
            // Written empty, isArray stays empty; only an absent one means "false".
            const QString isArray = reader.attributes().hasAttribute(QLatin1String("isArray"))
                ? firmwareReaderText(reader, "isArray")
                : QStringLiteral("false");
            // Reads the Member children up to the struct's end tag, so no skipCurrentElement
            // follows.
            std::vector<KvPersonalityFwMember> members = firmwareReaderMembers(reader);
            // A struct has no value of its own; it goes through the "ConfigStruct" overload of
            // expandRepeat, members included.
            firmwareReaderAppend(firmware.variables,
                                 { { guard, replicate, name, type, QString(), std::move(members),
                                     isArray, const_, public_ },
                                   include },
                                 count, "ConfigStruct");
        } else if (element == QLatin1String("ConfigVariable")) {
            const QString replicate = firmwareReaderTextOr(reader, "replicateForAliases", public_);
            reader.skipCurrentElement();
            // A plain variable has no members, and its isArray is fixed to "false".
            firmwareReaderAppend(firmware.variables,
                                 { { guard,
                                     replicate,
                                     name,
                                     type,
                                     value,
                                     {},
                                     QStringLiteral("false"),
                                     const_,
                                     public_ },
                                   include },
                                 count);
        } else if (element == QLatin1String("ConfigFunction")) {
            const QString replicate = firmwareReaderTextOr(reader, "replicateForAliases", public_);
            const QString signature = firmwareReaderText(reader, "signature");
            const QString body = firmwareReaderText(reader, "body");
            reader.skipCurrentElement();
            firmwareReaderAppend(firmware.functions,
                                 { { guard, replicate, name, signature, body, public_ }, include },
                                 count);
        } else if (element == QLatin1String("ConfigTool")) {
            // Kept as a program and its separate arguments, never joined into
            // one command line: the users start it without a shell.
            std::vector<QString> args = firmwareReaderToolArgs(reader);
            // The Arg loop has already reached the tool's end tag; the argument vector is copied
            // into a QStringList in file order.
            firmwareReaderAppend(firmware.tools,
                                 { { value, QStringList(args.begin(), args.end()) }, include },
                                 count);
        } else {
            // Skipped whole, so that the rest of the section is still read.
            reader.skipCurrentElement();
        }
    }
    return firmware;
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
