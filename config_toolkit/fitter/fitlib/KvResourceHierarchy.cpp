#include "KvResourceHierarchy.h"

#include <QDebug>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

KvResourceHierarchy::KvResourceHierarchy(const QString &rootName)
{
    m_elements.emplace_back();
    m_root = &m_elements.back();
    m_root->name = rootName;
    m_root->displayName = rootName;
}

KvChipElementSpec *KvResourceHierarchy::addElement(KvChipElementSpec *parent, const QString &name,
                                                   int index, const QString &displayName)
{
    if (!parent)
        parent = m_root;
    m_elements.emplace_back();
    KvChipElementSpec *element = &m_elements.back();
    element->name = name;
    element->index = index;
    element->location = KvFitChipLocation(name, index, parent->location);
    element->displayName = displayName;
    parent->children.push_back(element);
    return element;
}

const KvFitChipPort *KvResourceHierarchy::addPort(KvChipElementSpec *element, const QString &name,
                                                  int index, KvFitSignalType signalType,
                                                  KvFitDirection direction,
                                                  const QString &displayName)
{
    m_ports.push_back(std::make_unique<KvFitChipPort>(
        signalType, direction, KvFitChipLocation(name, index, element->location), displayName));
    std::vector<const KvFitChipPort *> &ofName = element->ports[name];
    if (ofName.size() <= size_t(index))
        ofName.resize(size_t(index) + 1, nullptr);
    ofName[size_t(index)] = m_ports.back().get();
    return m_ports.back().get();
}

const KvChipElementSpec *KvResourceHierarchy::findNode(const KvFitChipLocation &location) const
{
    const auto cached = m_cache.constFind(location.text());
    if (cached != m_cache.constEnd())
        return cached.value();
    const KvChipElementSpec *current = m_root;
    const std::vector<QString> &names = location.names();
    const std::vector<int> &indices = location.indices();
    for (size_t part = 0; part < names.size() && current; ++part) {
        const KvChipElementSpec *next = nullptr;
        for (const KvChipElementSpec *child : current->children) {
            if (child->index == indices[part] && child->name == names[part]) {
                next = child;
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
    const KvChipElementSpec *element = findNode(location.parent());
    if (!element)
        return nullptr;
    const auto ofName = element->ports.find(location.names().back());
    if (ofName == element->ports.end())
        return nullptr;
    const int index = location.indices().back();
    if (index < 0 || size_t(index) >= ofName->second.size())
        return nullptr;
    return ofName->second[size_t(index)];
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
