/*
 * Holds a device's chip model as a tree of element specs under a device-level root, and answers
 * lookups on it. The constructors wrap the given parts into the root, while addElement and addPort
 * grow the tree from code. findNode walks a location's parts down from the root and remembers each
 * answer by its text. Port lookups and the display helpers all go through it, and the helpers fall
 * back to the raw text.
 */
#include "KvResourceHierarchy.h"

#include <QDebug>

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// The root's location is chipName[0], and it takes no port groups or registers of its own.
KvResourceHierarchy::KvResourceHierarchy(const QString &chipName, KvChipElementList &&elements,
                                         KvFitChipMuxList &&muxes, KvFitChipSwitchList &&switches,
                                         KvFitChipWireList &&wires,
                                         KvFitChipAttachments &&attachments,
                                         const KvChipElementDependencies &dependencies,
                                         const KvChipElementDependencies &dependents)
    : m_element(KvFitChipLocation(chipName, 0), QString(), QString(), KvFitChipPortGroups(),
                std::move(elements), std::move(muxes), std::move(switches), std::move(wires),
                std::move(attachments), std::vector<KvFitChipRegister>()),
      m_dependencies(dependencies), m_dependents(dependents)
{ }

KvResourceHierarchy::KvResourceHierarchy(const QString &chipName)
    : KvResourceHierarchy(chipName, KvChipElementList(), KvFitChipMuxList(), KvFitChipSwitchList(),
                          KvFitChipWireList(), KvFitChipAttachments(), KvChipElementDependencies(),
                          KvChipElementDependencies())
{ }

// Returned on the heap because the copy operations are deleted, and so no move is generated
// either.
std::unique_ptr<KvResourceHierarchy> makeChipElementSpec(
    const QString &chipName, KvChipElementList &&elements, KvFitChipMuxList &&muxes,
    KvFitChipSwitchList &&switches, KvFitChipWireList &&wires, KvFitChipAttachments &&attachments,
    const KvChipElementDependencies &dependencies, const KvChipElementDependencies &dependents)
{
    return std::make_unique<KvResourceHierarchy>(chipName, std::move(elements), std::move(muxes),
                                                 std::move(switches), std::move(wires),
                                                 std::move(attachments), dependencies, dependents);
}

KvChipElementSpec *KvResourceHierarchy::addElement(KvChipElementSpec *parent, const QString &name,
                                                   int index, const QString &displayName)
{
    if (!parent)
        parent = &m_element;
    // Top-level elements do not carry the chip's own part.
    const KvFitChipLocation location = parent == &m_element
        ? KvFitChipLocation(name, index)
        : KvFitChipLocation(name, index, parent->location);
    // Element x with index 2 under a[0] gets a[0].x[2]; under the root it gets x[2]. Add elements
    // before any lookup, because cached answers, misses included, are never refreshed.
    parent->children.push_back(std::make_unique<KvChipElementSpec>(
        location, displayName, QString(), KvFitChipPortGroups(), KvChipElementList(),
        KvFitChipMuxList(), KvFitChipSwitchList(), KvFitChipWireList(), KvFitChipAttachments(),
        std::vector<KvFitChipRegister>()));
    // The pointer stays valid as the vector grows, since each child is its own heap allocation.
    return parent->children.back().get();
}

const KvFitChipPort *KvResourceHierarchy::addPort(KvChipElementSpec *element, const QString &name,
                                                  int index, KvFitSignalType signalType,
                                                  KvFitDirection direction,
                                                  const QString &displayName)
{
    // A negative index would wrap when cast to size_t, so it is refused before sizing.
    if (index < 0)
        throw std::invalid_argument("A port bit index cannot be negative");
    std::vector<std::unique_ptr<KvFitChipPort>> &ofName = element->ports[name];
    // Bits may arrive in any order: adding bit 3 first grows the list to four, with bits 0 to 2
    // null until they are added.
    if (ofName.size() <= size_t(index))
        ofName.resize(size_t(index) + 1);
    // A repeated bit replaces and destroys the earlier port.
    ofName[size_t(index)] = std::make_unique<KvFitChipPort>(
        element->location, name, index, displayName, int(signalType), int(direction), false);
    return ofName[size_t(index)].get();
}

const KvChipElementSpec *KvResourceHierarchy::findNode(const KvFitChipLocation &location) const
{
    // A hit returns the stored pointer, which is null for a remembered miss.
    const auto cached = m_cache.constFind(location.text());
    if (cached != m_cache.constEnd())
        return cached.value();
    const KvChipElementSpec *current = &m_element;
    const std::vector<QString> &names = location.names();
    const std::vector<int> &indices = location.indices();
    // A location with no parts leaves the root. For a[0].b[1] it seeks child a with index 0 among
    // the root's children, then b with index 1 under it; a miss nulls current and ends the loop.
    for (size_t part = 0; part < names.size() && current; ++part) {
        const KvChipElementSpec *next = nullptr;
        for (const std::unique_ptr<KvChipElementSpec> &child : current->children) {
            if (child->index == indices[part] && child->name == names[part]) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    m_cache.insert(location.text(), current);
    return current;
}

const KvFitChipPort *
KvResourceHierarchy::findNodeOfLocation(const KvFitChipLocation &location) const
{
    if (location.isEmpty())
        return nullptr;
    // For a[0].p[3] the element is a[0], and the port is bit 3 of group p.
    const KvChipElementSpec *element = findNode(location.parent());
    if (!element)
        return nullptr;
    const auto ofName = element->ports.find(location.names().back());
    if (ofName == element->ports.end())
        return nullptr;
    const int index = location.indices().back();
    // An index past the group gives null, and so does a hole left by addPort, because get() of an
    // empty slot is null.
    if (index < 0 || size_t(index) >= ofName->second.size())
        return nullptr;
    return ofName->second[size_t(index)].get();
}

const KvFitChipPort *KvResourceHierarchy::findNodeByText(const QString &text) const
{
    return findNodeOfLocation(KvFitChipLocation::fromString(text));
}

namespace {

// Parses a location text for display; a malformed one is noted in the debug
// log and left for the caller to show as it is.
bool parseForDisplay(const QString &text, KvFitChipLocation *location)
{
    // Only the parse exception is caught; any other exception from fromString passes through.
    try {
        *location = KvFitChipLocation::fromString(text);
        return true;
    } catch (const KvFitChipLocationParseException &) {
        static const QString prefix = QStringLiteral("Invalid location id ");
        qDebug().noquote() << prefix + text;
        return false;
    }
}

} // namespace

QString KvResourceHierarchy::displayNameOf(const QString &text) const
{
    KvFitChipLocation location;
    if (!parseForDisplay(text, &location))
        return text;
    const KvChipElementSpec *element = findNode(location);
    return element ? element->displayName : text;
}

QString KvResourceHierarchy::pinDisplayNameOf(const QString &text) const
{
    KvFitChipLocation location;
    if (!parseForDisplay(text, &location) || location.isEmpty())
        return text;
    // The element is looked up again, apart from the port lookup that also resolves it; the cache
    // makes this second walk a single hash lookup.
    const KvChipElementSpec *element = findNode(location.parent());
    const KvFitChipPort *port = findNodeOfLocation(location);
    if (!element || !port)
        return text;
    return element->displayName + QLatin1Char(' ') + port->displayName();
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
