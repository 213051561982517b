// A schematic content built from arbitrary bytes: ids that collide, tag texts
// made of references and stray text, a name map, the wounded predicate's
// answers (or no predicate at all) and coordinates that may be NaN or
// infinite. The filter runs over it and both JSON writers write it: the
// filter only ever removes entries and keeps every listed id a known shape,
// and each text parses as JSON of the expected kind.
#include "config_toolkit/schematic/KvSchematicJson.h"
#include "config_toolkit/schematic/KvSchematicWoundingFilter.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace orvo::config_toolkit::schematic;

namespace {

// Hands out the input byte by byte and returns 0 once it is used up.
class Bytes
{
public:
    Bytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) { }

    uint8_t byte()
    {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }

    // The length is a byte modulo max + 1 and is capped at what remains; with max 8, a byte of 20
    // gives 2. The bytes are copied as they are, so they need not be valid UTF-8.
    std::string raw(size_t max)
    {
        size_t length = byte() % (max + 1);
        length = std::min(length, m_size);
        std::string out(reinterpret_cast<const char *>(m_data), length);
        m_data += length;
        m_size -= length;
        return out;
    }

    // A byte picks the kind of value. When the input is used up, byte() gives 0, so every later
    // number is NaN.
    double number()
    {
        switch (byte() % 8) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return std::numeric_limits<double>::infinity();
        case 2:
            return -std::numeric_limits<double>::infinity();
        case 3:
            // Casting to int8_t gives -128 to 127. Case 4 divides this into tenths (-12.8 to 12.7)
            // and case 6 into hundredths.
            return double(int8_t(byte()));
        case 4:
            return double(int8_t(byte())) / 10;
        case 5: {
            double d = 0;
            unsigned char b[sizeof d];
            for (unsigned char &c : b)
                c = byte();
            // Any eight bytes become a double, so subnormals, huge values and NaN bit patterns can
            // all appear.
            std::memcpy(&d, b, sizeof d);
            return d;
        }
        case 6:
            return double(int8_t(byte())) / 100;
        default:
            return 0;
        }
    }

    // Only 24 ids are possible, so shapes, component lists and wire lines often share an id.
    std::string shapeId() { return "s" + std::to_string(byte() % 24); }
    std::string name() { return "n" + std::to_string(byte() % 8); }
    std::string location()
    {
        const uint8_t b = byte();
        // A byte below 224 (224 of the 256 values) gives a well-formed l0[0] to l7[0]; a higher
        // byte gives up to 8 raw bytes.
        return b < 224 ? "l" + std::to_string(b % 8) + "[0]" : raw(8);
    }

    // Entries that are mostly references, in either case, joined by the
    // delimiter or by near misses of it.
    std::string tags()
    {
        // From 0 to 4 entries. Cases 0 to 3 make a reference, and cases 4 and 5 make raw text.
        const int entries = byte() % 5;
        std::string out;
        for (int i = 0; i < entries; ++i) {
            if (i > 0) {
                static const char *const joins[] = { ", ", ",", ", , ", " , ", ",  " };
                out += joins[byte() % 5];
            }
            switch (byte() % 6) {
            case 0:
                out += "w:" + name();
                break;
            case 1:
                out += "wl:" + location();
                break;
            case 2:
                // Upper-case variants of the two reference forms above.
                out += "W:N" + std::to_string(byte() % 8);
                break;
            case 3:
                out += "WL:L" + std::to_string(byte() % 8) + "[0]";
                break;
            default:
                out += raw(6);
            }
        }
        return out;
    }

    KvDrawStyle drawStyle()
    {
        auto colour = [this] {
            switch (byte() % 4) {
            case 0:
                return std::string();
            case 1:
                return colorRed();
            case 2:
                return colorGrey();
            default:
                return raw(8);
            }
        };
        // The brush is read before the pen in separate statements, so the input decodes in a fixed
        // order.
        std::string brush = colour();
        std::string pen = colour();
        // The pen's number comes from number(), so it may be NaN or infinite.
        return KvDrawStyle(KvBrush(brush), KvPen(pen, number()));
    }

private:
    const uint8_t *m_data;
    size_t m_size;
};

// Reads the id, tooltip, tags, z and kind in this order, then the data for that kind.
std::unique_ptr<KvShape> makeShape(Bytes &in)
{
    std::string id = in.shapeId();
    std::string tooltip = in.raw(8);
    std::string tags = in.tags();
    const double z = in.number();
    // Kind 0 is an ellipse, 1 an arc, 2 and 3 a polygon or polyline, 4 a text and 5 an image.
    const int kind = in.byte() % 6;
    // Read one value at a time: the order in which a call's arguments are
    // evaluated differs between compilers, and an input must decode the same
    // under the fuzzer and under the replay build.
    auto numbers = [&in](int count) {
        std::vector<double> values;
        for (int i = 0; i < count; ++i)
            values.push_back(in.number());
        return values;
    };
    switch (kind) {
    case 0: {
        const std::vector<double> v = numbers(4);
        return std::make_unique<KvShapeEllipse>(id, tooltip, z, tags, v[0], v[1], v[2], v[3]);
    }
    case 1: {
        const std::vector<double> v = numbers(6);
        return std::make_unique<KvShapeArc>(id, tooltip, z, tags, v[0], v[1], v[2], v[3], v[4],
                                            v[5]);
    }
    case 2:
    case 3: {
        const bool polygon = in.byte() & 1;
        // From 0 to 8 numbers, paired into 0 to 4 points, so empty point lists occur.
        const std::vector<double> v = numbers(2 * (in.byte() % 5));
        std::vector<KvPoint> points;
        for (std::size_t i = 0; i + 1 < v.size(); i += 2)
            points.push_back({ v[i], v[i + 1] });
        if (polygon)
            return std::make_unique<KvShapePolygon>(id, tooltip, z, tags, points);
        return std::make_unique<KvShapePolyline>(id, tooltip, z, tags, points);
    }
    case 4: {
        const std::vector<double> anchor = numbers(2);
        std::string text = in.raw(8);
        // A negative int8_t keeps its sign under %, so the alignment and orientation values range
        // from -3 to 3. A byte of 0xFF, for example, gives -1.
        const auto h = static_cast<KvHorizontalAlignment>(int8_t(in.byte()) % 4);
        const auto v = static_cast<KvVerticalAlignment>(int8_t(in.byte()) % 4);
        const auto o = static_cast<KvTextOrientation>(int8_t(in.byte()) % 4);
        const std::vector<double> size = numbers(2);
        return std::make_unique<KvShapeText>(id, tooltip, z, tags, anchor[0], anchor[1], text, h, v,
                                             o, size[0], size[1]);
    }
    default: {
        std::string path = in.raw(8);
        const std::vector<double> v = numbers(4);
        return std::make_unique<KvShapeImage>(id, tooltip, z, tags, path, v[0], v[1], v[2], v[3]);
    }
    }
}

// `after` keeps its entries in the order of `before`, with none added.
template<typename T, typename Key>
bool isSubsequence(const std::vector<T> &after, const std::vector<T> &before, Key key)
{
    // Walks before once and moves forward in after on each key match. Before [s1, s2, s3] accepts
    // after [s1, s3] but rejects [s3, s1]. Repeated keys may match any copy.
    size_t i = 0;
    for (const T &item : before) {
        if (i < after.size() && key(after[i]) == key(item))
            ++i;
    }
    return i == after.size();
}

// The shape JSON must be an object and the styles JSON an array.
void parseOrAbort(const std::string &json, bool object)
{
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), int(json.size())), &error);
    if (error.error != QJsonParseError::NoError
        || (object ? !document.isObject() : !document.isArray()))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Bytes in(data, size);

    KvSchematicNameMap names;
    // From 0 to 5 entries; a name drawn again overwrites its location.
    for (int i = in.byte() % 6; i > 0; --i) {
        std::string name = in.name();
        names[name] = in.location();
    }
    // The mask and mode are always read, so the rest of the input decodes the same whatever the
    // mode is.
    const uint8_t woundedMask = in.byte();
    const uint8_t mode = in.byte();
    KvWoundedPredicate predicate;
    // In one case out of five the predicate stays empty, so the filter runs without one.
    if (mode % 5 != 0) {
        // Known locations by the mask, anything else by the text's length.
        predicate = [woundedMask, mode](std::string location) {
            // For lN[0], bit N of the mask decides; "l3[0]" is wounded when the mask has 0x08.
            if (location.size() == 5 && location[0] == 'l' && location[1] >= '0'
                && location[1] <= '7' && location.compare(2, 3, "[0]") == 0)
                return bool(woundedMask & (1u << (location[1] - '0')));
            // Bit 4 of mode picks odd or even lengths. With mode 0x10, "ab" has an even length, so
            // it is not wounded.
            return bool((mode >> 4) & 1) == (location.size() % 2 == 1);
        };
    }

    std::vector<std::unique_ptr<KvShape>> shapes;
    // Up to 31 shapes, whose ids may repeat.
    for (int i = in.byte() % 32; i > 0; --i)
        shapes.push_back(makeShape(in));
    std::vector<KvSchematicComponent> components;
    for (int i = in.byte() % 8; i > 0; --i) {
        // Ids c0 to c7, so components collide.
        std::string id = "c" + std::to_string(in.byte() % 8);
        std::vector<std::string> ids(in.byte() % 4);
        for (std::string &s : ids)
            s = in.shapeId();
        std::vector<std::string> resources(in.byte() % 3);
        for (std::string &r : resources)
            r = in.location();
        std::string tags = in.tags();
        components.emplace_back(id, ids, resources, tags, in.byte() & 1);
    }
    std::vector<KvSchematicWire> wires;
    for (int i = in.byte() % 8; i > 0; --i) {
        // Ids w0 to w5, so wires collide.
        std::string id = "w" + std::to_string(in.byte() % 6);
        std::string name = in.raw(8);
        const bool bus = in.byte() & 1;
        std::string line = in.shapeId();
        std::unordered_set<std::string> dots;
        for (int d = in.byte() % 5; d > 0; --d)
            dots.insert(in.shapeId());
        wires.emplace_back(id, name, bus, line, dots);
    }
    std::vector<KvSchematicStyle> styles;
    for (int i = in.byte() % 4; i > 0; --i) {
        std::string id = in.raw(4);
        // The initializers of one declaration run in order, so these four draw styles decode in a
        // fixed order, unlike function arguments.
        const KvDrawStyle a = in.drawStyle(), b = in.drawStyle(), c = in.drawStyle(),
                          d = in.drawStyle();
        styles.emplace_back(id, a, b, c, d);
    }

    KvSchematicContent content(std::move(components), std::move(wires), std::move(shapes));
    // A copy taken before the filter runs, to compare against afterwards.
    const KvSchematicContent before = content;
    pruneWoundedResources(content, predicate, names);

    for (const std::string &id : content.shapeIds) {
        if (!content.shapes.count(id))
            abort();
    }
    // The shape table keeps its size, while the id, component and wire lists may only lose entries
    // and must keep their order.
    if (content.shapes.size() != before.shapes.size()
        || !isSubsequence(content.shapeIds, before.shapeIds, [](const std::string &s) { return s; })
        || !isSubsequence(content.components, before.components,
                          [](const KvSchematicComponent &c) { return c.id; })
        || !isSubsequence(content.wires, before.wires,
                          [](const KvSchematicWire &w) { return w.id; }))
        abort();

    // The third argument is empty, so no per-shape styles are given.
    const KvSchematicData result(std::move(content), std::move(styles), {});
    parseOrAbort(schematicToJson(result), true);
    parseOrAbort(schematicStylesToJson(result), false);
    return 0;
}
