#pragma once

#include "config_toolkit/fitter/IKvCodeGen.h"
#include "config_toolkit/fitter/fitlib/KvFitChipMux.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"
#include "config_toolkit/fitter/router/KvRoutingNet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// The routes of one device: each routed net with its tree.
using KvDeviceRoutes = KvRoutesByDevice::mapped_type;

// One routed net's tree, checked and laid out in the order every generator
// walks it: depth first from the root, the resources one feeds by full name
// (ties keep the tree's own order). The route tables are hash maps; walking
// them in this fixed order is what makes the generated text the same from
// run to run wherever the first resource met or the last one wins shows.
class KvRouteTreeWalk
{
public:
    // What a resource is, found once per walk so that the generators, which
    // each look at every step, need no cast of their own.
    enum class Kind : std::uint8_t { Port, Wire, Mux, Switch, Other };

    struct Step
    {
        const fitter::fitlib::KvFitChipRoutingResource *resource;
        // The resources this one feeds, as the tree lists them.
        const std::vector<const fitter::fitlib::KvFitChipRoutingResource *> *children;
        // The step of the resource that feeds this one; -1 for the root.
        int parent;
        // 0 for the root.
        int depth;
        Kind kind;

        // The resource as its kind, or null when it is of another kind.
        const fitter::fitlib::KvFitChipPort *port() const
        {
            return kind == Kind::Port ? static_cast<const fitter::fitlib::KvFitChipPort *>(resource)
                                      : nullptr;
        }
        const fitter::fitlib::KvFitChipWire *wire() const
        {
            return kind == Kind::Wire ? static_cast<const fitter::fitlib::KvFitChipWire *>(resource)
                                      : nullptr;
        }
        const fitter::fitlib::KvFitChipMux *mux() const
        {
            return kind == Kind::Mux ? static_cast<const fitter::fitlib::KvFitChipMux *>(resource)
                                     : nullptr;
        }
        const fitter::fitlib::KvFitChipSwitch *routeSwitch() const
        {
            return kind == Kind::Switch
                ? static_cast<const fitter::fitlib::KvFitChipSwitch *>(resource)
                : nullptr;
        }
    };

    // A run of steps, read like a vector of them.
    class Steps
    {
    public:
        Steps(const Step *first, std::size_t count) : m_first(first), m_count(count) { }
        const Step *begin() const { return m_first; }
        const Step *end() const { return m_first + m_count; }
        std::size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }
        const Step &operator[](std::size_t index) const { return m_first[index]; }

    private:
        const Step *m_first;
        std::size_t m_count;
    };

    // Throws KvConnectivityGenException naming the net when the tree is no
    // tree: not exactly one root, a resource without an entry of its own, a
    // resource reached twice or not at all, a null resource.
    KvRouteTreeWalk(const fitter::KvRoutingNet &net, const KvRouteResourceTree &tree);

    const fitter::KvRoutingNet &net() const { return *m_net; }
    // Parents come before their children; a resource's subtree is the run of
    // steps after it that are deeper than it.
    Steps steps() const
    {
        return Steps(m_storage ? m_storage->data() + m_first : nullptr, m_count);
    }

    // The device's nets in name order. A null net, a net without a source
    // port, without any other port or with a null one throws
    // KvConnectivityGenException: every generator relies on both ends.
    static std::vector<std::pair<const fitter::KvRoutingNet *, const KvRouteResourceTree *>>
    orderedNets(const KvDeviceRoutes &routes);
    // orderedNets, each net's tree walked: the first net in name order that
    // is faulty is the one named.
    static std::vector<KvRouteTreeWalk> walkAll(const KvDeviceRoutes &routes);

private:
    struct Scratch;

    // A walk without steps yet; walkAll fills it in.
    explicit KvRouteTreeWalk(const fitter::KvRoutingNet &net);
    // Appends the tree's steps to `steps`.
    void walk(const KvRouteResourceTree &tree, Scratch &scratch, std::vector<Step> &steps) const;

    const fitter::KvRoutingNet *m_net;
    // The steps of this walk are m_count ones from m_first; walks made
    // together share one array.
    std::shared_ptr<const std::vector<Step>> m_storage;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};

// One device's walked routes, in net name order, as the connectivity
// generators take them.
using KvRouteTreeWalks = std::vector<KvRouteTreeWalk>;

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
