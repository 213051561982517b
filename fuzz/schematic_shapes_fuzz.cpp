// A shape file comes from a device-support library: whatever it holds,
// reading it gives a content or one of the reader's failures, never a crash
// or a hang. A content goes through the wounded-resource filter and the
// styling step, every listed shape then has a known id and both state
// styles, and both JSON texts written from it parse as JSON of their kind.
#include "config_toolkit/schematic/KvSchematicJson.h"
#include "config_toolkit/schematic/KvShapeFileReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <unordered_map>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::schematic;

namespace {

void check(bool condition)
{
    if (!condition)
        abort();
}

void parseOrAbort(const std::string &json, bool object)
{
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), int(json.size())), &error);
    check(error.error == QJsonParseError::NoError);
    check(object ? document.isObject() : document.isArray());
}

void failure(const KvError &error)
{
    static const char *const prefixes[] = {
        "Error encountered during parsing: ",
        "The element \"",
    };
    check(error.code == -1);
    bool known = false;
    for (const char *prefix : prefixes)
        known = known || error.message().startsWith(QLatin1String(prefix));
    check(known);
}

// The names of the seeds' diagram, so that tags and instances meet the maps.
const std::unordered_map<std::string, std::string> &instanceNames()
{
    static const std::unordered_map<std::string, std::string> names {
        { "u_pll", "pll[0]" }, { "u_div", "clkdiv[1]" }, { "sw1", "sw1" },
        { "p0_1", "ioport[0].pin[1]" }, { "a", "x[1]" },
    };
    return names;
}

const std::unordered_map<std::string, std::string> &toolTips()
{
    static const std::unordered_map<std::string, std::string> tips {
        { "u_div", "Clock divider" }, { "a", "A\ntip" }, { "nets", "" },
    };
    return tips;
}

// Wounded by the text alone, so that a run repeats exactly.
bool isWounded(const std::string &location)
{
    return location.size() % 3 == 0 || location.find('7') != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), int(size));
    if (!buffer.open(QIODevice::ReadOnly))
        abort();
    // Every other input runs without a wounded test, as a caller may.
    const bool withPredicate = size % 2 == 0;
    auto result = readSchematicShapes(buffer, instanceNames(), toolTips(),
                                      withPredicate ? isWounded : nullptr);
    if (!result.hasValue()) {
        failure(result.error());
        return 0;
    }
    check(result.error().code == 0);
    const KvSchematicContent &content = result.value();

    // Numbered as the diagram's generator numbers them.
    std::set<KvStyle> all;
    for (const std::string &id : content.shapeIds) {
        const auto shape = content.shapes.find(id);
        check(shape != content.shapes.end() && shape->second && shape->second->id == id);
        check(shape->second->styles.count("used") == 1 && shape->second->styles.count("unused") == 1);
        for (const auto &state : shape->second->styles)
            all.insert(state.second);
    }
    std::vector<KvSchematicStyle> styles;
    for (const KvStyle &style : all)
        styles.emplace_back(std::to_string(styles.size()), style.normal, style.selected,
                            style.error, style.selectable);

    const KvSchematicData written(content, std::move(styles), {});
    parseOrAbort(schematicToJson(written), true);
    parseOrAbort(schematicStylesToJson(written), false);
    return 0;
}
