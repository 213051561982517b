/*
 * Parses, builds and compares dotted chip locations such as a[0].b[3], keeping the text beside
 * parallel vectors of part names and indices. parse reports malformed text as an error value, the
 * text constructor turns that error into KvFitChipLocationParseException, and fromString keeps
 * each successfully parsed text in a static cache. Every parse call is counted atomically for
 * parseCount. Child locations are built from a parent by appending one part, and parent() strips
 * the last one.
 */
#include "KvFitChipLocation.h"

#include <QCoreApplication>
#include <QVector>

#include <atomic>
#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

KvFitChipLocationParseException::KvFitChipLocationParseException(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

KvFitChipLocation::KvFitChipLocation(const QString &text)
{
    KvResultOrError<KvFitChipLocation> parsed = parse(text);
    // A nonzero error code means the parse failed; its message becomes the exception text.
    if (parsed.error().code != 0)
        throw KvFitChipLocationParseException(parsed.error().message());
    *this = std::move(parsed.value());
}

KvFitChipLocation::KvFitChipLocation(const QString &text, std::vector<QString> &&names,
                                     std::vector<int> &&indices)
    : m_text(text), m_names(std::move(names)), m_indices(std::move(indices))
{ }

namespace {

// Counts every parse call, including those made by the text constructor on a fromString cache
// miss.
std::atomic<std::uint64_t> parses { 0 };

// Name and index go in with one arg() call: chained calls would read a "%1"
// inside a name as a place for the index.
QString partText(const QString &name, int index)
{
    return QStringLiteral("%1[%2]").arg(name, QString::number(index));
}

struct TextHash
{
    std::size_t operator()(const QString &text) const { return ::qHash(text, 0); }
};

} // namespace

std::uint64_t KvFitChipLocation::parseCount() { return parses.load(); }

KvFitChipLocation::KvFitChipLocation(const QString &name, int index)
    : m_text(partText(name, index)), m_names { name }, m_indices { index }
{ }

KvFitChipLocation::KvFitChipLocation(const QString &name, int index,
                                     const KvFitChipLocation &parent)
    : m_names(parent.m_names), m_indices(parent.m_indices)
{
    // A parent without parts yields the bare part with no leading dot; parent "a[0]" with ("b", 3)
    // gives "a[0].b[3]".
    if (parent.m_names.empty())
        m_text = partText(name, index);
    else
        m_text = parent.m_text + QLatin1Char('.') + partText(name, index);
    m_names.push_back(name);
    m_indices.push_back(index);
}

KvResultOrError<KvFitChipLocation> KvFitChipLocation::parse(const QString &text)
{
    ++parses;
    // An empty text still gives one empty part, which has no '[' and so fails.
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char('.'));
    std::vector<QString> names;
    std::vector<int> indices;
    names.reserve(parts.size());
    indices.reserve(parts.size());
    for (const QStringRef &part : parts) {
        // The last '[' is used, so a name may itself contain brackets. For "x[12]": open is 1,
        // length is 5 - 1 - 2 = 2, and the index text is "12".
        const int open = part.lastIndexOf(QLatin1Char('['));
        if (open < 0) {
            return KvError(
                QCoreApplication::translate("QObject",
                                            "Failed to parse location '%1'. symbol '[' is "
                                            "expected but was not found.")
                    .arg(text));
        }
        // The part's last character closes the index; it is not examined.
        const int length = part.size() - open - 2;
        // When '[' is the part's last character, length is -1 and is clamped to 0; the empty index
        // text then fails toInt.
        const QStringRef indexText = part.mid(open + 1, length < 0 ? 0 : length);
        bool ok = false;
        const int index = indexText.toInt(&ok, 10);
        if (!ok) {
            return KvError(
                QCoreApplication::translate("QObject",
                                            "Failed to parse location '%1'. Cannot parse '%2' "
                                            "as integer")
                    .arg(text, indexText.toString()));
        }
        names.push_back(part.left(open).toString());
        indices.push_back(index);
    }
    return KvFitChipLocation(text, std::move(names), std::move(indices));
}

KvFitChipLocation KvFitChipLocation::fromString(const QString &text)
{
    // A text that fails to parse throws before it can be entered, so only valid locations are
    // cached; the first entry for a text stays.
    static std::unordered_map<QString, KvFitChipLocation, TextHash> cache;
    const auto found = cache.find(text);
    if (found != cache.end())
        return found->second;
    KvFitChipLocation location(text);
    cache.emplace(text, location);
    return location;
}

KvFitChipLocation KvFitChipLocation::parent() const
{
    // With no dot, or a dot at position 0, the parent is the empty location; "a[0].b[3]" gives
    // "a[0]".
    const int dot = m_text.lastIndexOf(QLatin1Char('.'));
    const QString parentText = dot <= 0 ? QString() : m_text.left(dot);
    std::vector<QString> names(m_names);
    std::vector<int> indices(m_indices);
    if (!names.empty()) {
        names.pop_back();
        indices.pop_back();
    }
    return KvFitChipLocation(parentText, std::move(names), std::move(indices));
}

// Names only, indices dropped: "a[0].b[3]" gives "a.b".
QString KvFitChipLocation::namePath() const
{
    QString path;
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (i)
            path += QLatin1Char('.');
        path += m_names[i];
    }
    return path;
}

// Parts are compared in order, name before index; when one location is a prefix of the other, the
// shorter sorts first, so "a[0]" < "a[0].b[1]".
bool operator<(const KvFitChipLocation &a, const KvFitChipLocation &b)
{
    const size_t common = std::min(a.m_names.size(), b.m_names.size());
    for (size_t i = 0; i < common; ++i) {
        if (a.m_names[i] != b.m_names[i])
            return a.m_names[i] < b.m_names[i];
        if (a.m_indices[i] != b.m_indices[i])
            return a.m_indices[i] < b.m_indices[i];
    }
    return a.m_names.size() < b.m_names.size();
}

// Only the text is hashed, and the seed argument is ignored.
uint qHash(const KvFitChipLocation &location, uint) { return ::qHash(location.text(), 0); }

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
