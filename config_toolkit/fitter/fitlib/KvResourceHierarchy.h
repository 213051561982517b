#pragma once

#include "KvFitChipLocation.h"
#include "KvFitChipPort.h"
#include "KvFitEnums.h"

#include <QHash>
#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// One hardware element of a device: the last part of its location (name and
// index), how it is shown, its ports by name (the port of index i at
// position i, null where the device has none) and its children in build
// order.
struct KvChipElementSpec
{
    QString name;
    int index = 0;
    KvFitChipLocation location;
    QString displayName;
    std::map<QString, std::vector<const KvFitChipPort *>> ports;
    std::vector<const KvChipElementSpec *> children;
};

// The tree of a device's hardware elements and their ports, with a cache of
// the locations looked up. Stand-in: built in code (the chip builder builds
// the real one from the device data); it owns its elements and ports. Build
// the whole tree before the first lookup: the cache keeps misses too, since
// the tree never changes once the device is set up, so every distinct text
// is walked once.
class KvResourceHierarchy
{
public:
    explicit KvResourceHierarchy(const QString &rootName = QString());
    KvResourceHierarchy(const KvResourceHierarchy &) = delete;
    KvResourceHierarchy &operator=(const KvResourceHierarchy &) = delete;

    const KvChipElementSpec &root() const { return *m_root; }

    // A child of the parent (the root when null); its location is the
    // parent's followed by name[index].
    KvChipElementSpec *addElement(KvChipElementSpec *parent, const QString &name, int index,
                                  const QString &displayName);
    KvChipElementSpec *rootElement() { return m_root; }
    const KvFitChipPort *addPort(KvChipElementSpec *element, const QString &name, int index,
                                 KvFitSignalType signalType, KvFitDirection direction,
                                 const QString &displayName);

    // The element at the location (the root for a location without parts),
    // or null. Answers are remembered, misses included.
    const KvChipElementSpec *findNode(const KvFitChipLocation &location) const;
    // The port the location names: the element of its parent, then the port
    // of the last part's name and index; null when there is none.
    const KvFitChipPort *findNodeOfLocation(const KvFitChipLocation &location) const;
    // findNodeOfLocation of the parsed text; a malformed text throws
    // KvFitChipLocationParseException.
    const KvFitChipPort *findNodeByText(const QString &text) const;

    // How the resource at the location text is shown: the display name of
    // the element it names, else the text itself. Display code never fails
    // on a malformed text: it shows the text and leaves a debug line.
    QString displayNameOf(const QString &text) const;
    // How a port is shown with its element ("PORT3 pin2"), else the text.
    QString pinDisplayNameOf(const QString &text) const;

private:
    std::deque<KvChipElementSpec> m_elements;
    std::deque<std::unique_ptr<KvFitChipPort>> m_ports;
    KvChipElementSpec *m_root;
    mutable QHash<QString, const KvChipElementSpec *> m_cache;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
