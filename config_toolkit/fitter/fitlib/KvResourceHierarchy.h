#pragma once

#include "KvChipElementSpec.h"
#include "KvFitChipLocation.h"
#include "KvFitChipPort.h"
#include "KvFitEnums.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// The chip model of a device: the device-level element (location
// chipName[0]) whose children are the top-level IP-block elements, the
// dependency maps between elements, and a cache of the locations looked up.
// The top-level elements keep their own one-level locations: the root's
// location is no prefix of theirs. The model is complete before the first
// lookup: the cache keeps misses too, so every distinct text is walked once.
class KvResourceHierarchy
{
public:
    // The device-level element takes over the elements, multiplexers,
    // switches, wires and attachments and copies the dependency maps.
    KvResourceHierarchy(const QString &chipName, KvChipElementList &&elements,
                        KvFitChipMuxList &&muxes, KvFitChipSwitchList &&switches,
                        KvFitChipWireList &&wires, KvFitChipAttachments &&attachments,
                        const KvChipElementDependencies &dependencies,
                        const KvChipElementDependencies &dependents);
    // A chip with no elements (also the model of a device whose chip cannot
    // be built).
    explicit KvResourceHierarchy(const QString &chipName = QString());
    KvResourceHierarchy(const KvResourceHierarchy &) = delete;
    KvResourceHierarchy &operator=(const KvResourceHierarchy &) = delete;

    const KvChipElementSpec &root() const { return m_element; }
    KvChipElementSpec *rootElement() { return &m_element; }
    const KvChipElementDependencies &dependencies() const { return m_dependencies; }
    const KvChipElementDependencies &dependents() const { return m_dependents; }

    // Adds an element under the parent (a top-level element when null or
    // the root) and a port bit to an element, for models put together in
    // code; the chip builder hands over whole trees instead.
    KvChipElementSpec *addElement(KvChipElementSpec *parent, const QString &name, int index,
                                  const QString &displayName);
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
    KvChipElementSpec m_element;
    KvChipElementDependencies m_dependencies;
    KvChipElementDependencies m_dependents;
    mutable QHash<QString, const KvChipElementSpec *> m_cache;
};

// The chip model of a build: see KvResourceHierarchy's first constructor.
std::unique_ptr<KvResourceHierarchy> makeChipElementSpec(
    const QString &chipName, KvChipElementList &&elements, KvFitChipMuxList &&muxes,
    KvFitChipSwitchList &&switches, KvFitChipWireList &&wires, KvFitChipAttachments &&attachments,
    const KvChipElementDependencies &dependencies, const KvChipElementDependencies &dependents);

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
