#include "KvRouteTreeWalk.h"

#include "KvConnectivityGenException.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <unordered_set>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

using fitter::KvRoutingNet;
using fitter::fitlib::KvFitChipMux;
using fitter::fitlib::KvFitChipPort;
using fitter::fitlib::KvFitChipRoutingResource;
using fitter::fitlib::KvFitChipSwitch;
using fitter::fitlib::KvFitChipWire;

namespace {

QString trRouteWalk(const char *text)
{
    return QCoreApplication::translate("KvRouteTreeWalk", text);
}

[[noreturn]] void throwNotATree(const KvRoutingNet &net, const QString &why)
{
    throw KvConnectivityGenException(
        trRouteWalk("The route of net '%1' is not a tree: %2").arg(net.name, why));
}

bool routeWalkNetLess(const std::pair<const KvRoutingNet *, const KvRouteResourceTree *> &a,
                      const std::pair<const KvRoutingNet *, const KvRouteResourceTree *> &b)
{
    const int order = a.first->name.compare(b.first->name);
    if (order != 0)
        return order < 0;
    // Names are the source ports' and differ on a real device; the sinks
    // keep even a made-up clash in one order.
    const auto &sa = a.first->sinks;
    const auto &sb = b.first->sinks;
    return std::lexicographical_compare(
        sa.begin(), sa.end(), sb.begin(), sb.end(),
        [](const fitter::fitlib::KvFitChipPort *x, const fitter::fitlib::KvFitChipPort *y) {
            // A missing port (refused once the nets are in order) sorts first.
            return y && (!x || x->fullName() < y->fullName());
        });
}

KvRouteTreeWalk::Kind routeWalkKind(const KvFitChipRoutingResource *resource)
{
    // The exact type first, by the address of its name: within one program
    // every class has one, so this costs no string comparison and no walk up
    // a class hierarchy. A derived class, or a type from another module that
    // keeps a name of its own, falls through to the casts.
    const char *type = typeid(*resource).name();
    if (type == typeid(KvFitChipWire).name())
        return KvRouteTreeWalk::Kind::Wire;
    if (type == typeid(KvFitChipPort).name())
        return KvRouteTreeWalk::Kind::Port;
    if (type == typeid(KvFitChipMux).name())
        return KvRouteTreeWalk::Kind::Mux;
    if (type == typeid(KvFitChipSwitch).name())
        return KvRouteTreeWalk::Kind::Switch;
    if (dynamic_cast<const KvFitChipWire *>(resource))
        return KvRouteTreeWalk::Kind::Wire;
    if (dynamic_cast<const KvFitChipPort *>(resource))
        return KvRouteTreeWalk::Kind::Port;
    if (dynamic_cast<const KvFitChipMux *>(resource))
        return KvRouteTreeWalk::Kind::Mux;
    if (dynamic_cast<const KvFitChipSwitch *>(resource))
        return KvRouteTreeWalk::Kind::Switch;
    return KvRouteTreeWalk::Kind::Other;
}

} // namespace

// Buffers one walk needs only while it is made; walkAll hands the same ones
// to every net of a device instead of allocating them per net.
struct KvRouteTreeWalk::Scratch
{
    struct Pending
    {
        const KvFitChipRoutingResource *resource;
        int parent;
        int depth;
    };

    std::vector<const KvFitChipRoutingResource *> fed;
    std::vector<Pending> stack;
    std::vector<const KvFitChipRoutingResource *> sorted;
    std::unordered_set<const KvFitChipRoutingResource *> visited;
};

KvRouteTreeWalk::KvRouteTreeWalk(const KvRoutingNet &net, const KvRouteResourceTree &tree)
    : m_net(&net)
{
    auto storage = std::make_shared<std::vector<Step>>();
    Scratch scratch;
    walk(tree, scratch, *storage);
    m_count = storage->size();
    m_storage = std::move(storage);
}

KvRouteTreeWalk::KvRouteTreeWalk(const KvRoutingNet &net) : m_net(&net) { }

void KvRouteTreeWalk::walk(const KvRouteResourceTree &tree, Scratch &scratch,
                           std::vector<Step> &steps) const
{
    const KvRoutingNet &net = *m_net;
    const std::size_t first = steps.size();
    // The resources fed by another, in one sorted array: a route is small
    // and a hash set per route costs more than it saves.
    std::vector<const KvFitChipRoutingResource *> &fed = scratch.fed;
    fed.clear();
    for (const auto &entry : tree) {
        if (!entry.first)
            throwNotATree(net, trRouteWalk("it holds a null resource"));
        for (const KvFitChipRoutingResource *child : entry.second) {
            if (!child)
                throwNotATree(net, trRouteWalk("it holds a null resource"));
            fed.push_back(child);
        }
    }
    std::sort(fed.begin(), fed.end());
    // Without a resource fed twice nothing can be reached twice (a cycle
    // through the root would feed the root; any other one reached from the
    // root feeds its entry twice), so only then must the walk keep count.
    const bool fedTwice = std::adjacent_find(fed.begin(), fed.end()) != fed.end();
    const KvFitChipRoutingResource *root = nullptr;
    for (const auto &entry : tree) {
        if (std::binary_search(fed.begin(), fed.end(), entry.first))
            continue;
        if (root)
            throwNotATree(net, trRouteWalk("it has more than one root"));
        root = entry.first;
    }
    if (!root)
        throwNotATree(net, trRouteWalk("it has no root"));

    std::vector<Scratch::Pending> &stack = scratch.stack;
    stack.assign(1, { root, -1, 0 });
    std::vector<const KvFitChipRoutingResource *> &sorted = scratch.sorted;
    std::unordered_set<const KvFitChipRoutingResource *> &visited = scratch.visited;
    if (fedTwice)
        visited.clear();
    steps.reserve(first + tree.size());
    while (!stack.empty()) {
        const Scratch::Pending pending = stack.back();
        stack.pop_back();
        const auto entry = tree.find(pending.resource);
        if (entry == tree.end())
            throwNotATree(
                net, trRouteWalk("%1 has no entry of its own").arg(pending.resource->toString()));
        if (fedTwice && !visited.insert(pending.resource).second)
            throwNotATree(net,
                          trRouteWalk("%1 is reached twice").arg(pending.resource->toString()));
        const int index = int(steps.size() - first);
        const std::vector<const KvFitChipRoutingResource *> &children = entry->second;
        steps.push_back({ pending.resource, &children, pending.parent, pending.depth,
                          routeWalkKind(pending.resource) });
        const int depth = pending.depth + 1;
        if (children.size() < 2) {
            // Most resources feed one other: nothing to order.
            if (!children.empty())
                stack.push_back({ children.front(), index, depth });
            continue;
        }
        sorted.assign(children.begin(), children.end());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const KvFitChipRoutingResource *a, const KvFitChipRoutingResource *b) {
                             return a->fullName() < b->fullName();
                         });
        // Pushed last first, so that the first by name is walked first.
        for (auto child = sorted.rbegin(); child != sorted.rend(); ++child)
            stack.push_back({ *child, index, depth });
    }
    if (steps.size() - first != tree.size())
        throwNotATree(net, trRouteWalk("its root does not reach every resource"));
}

std::vector<std::pair<const KvRoutingNet *, const KvRouteResourceTree *>>
KvRouteTreeWalk::orderedNets(const KvDeviceRoutes &routes)
{
    std::vector<std::pair<const KvRoutingNet *, const KvRouteResourceTree *>> nets;
    nets.reserve(routes.size());
    for (const auto &route : routes) {
        if (!route.first)
            throw KvConnectivityGenException(trRouteWalk("A routed net is missing."));
        nets.emplace_back(route.first, &route.second);
    }
    // Checked in name order, so that of several faulty nets the same one is
    // named whatever the table's order.
    std::sort(nets.begin(), nets.end(), routeWalkNetLess);
    for (const auto &entry : nets) {
        const KvRoutingNet *net = entry.first;
        if (!net->source)
            throw KvConnectivityGenException(
                trRouteWalk("The routed net '%1' has no source port.").arg(net->name));
        if (net->sinks.empty())
            throw KvConnectivityGenException(
                trRouteWalk("The routed net '%1' has no other port.").arg(net->name));
        if (std::find(net->sinks.begin(), net->sinks.end(), nullptr) != net->sinks.end())
            throw KvConnectivityGenException(
                trRouteWalk("The routed net '%1' has a missing port.").arg(net->name));
    }
    return nets;
}

std::vector<KvRouteTreeWalk> KvRouteTreeWalk::walkAll(const KvDeviceRoutes &routes)
{
    std::vector<KvRouteTreeWalk> walks;
    const auto nets = orderedNets(routes);
    walks.reserve(nets.size());
    // Every net's steps in one array: one allocation for the device instead
    // of one per net, and the generators read the steps in the order they
    // lie in memory.
    auto storage = std::make_shared<std::vector<Step>>();
    std::size_t resources = 0;
    for (const auto &net : nets)
        resources += net.second->size();
    storage->reserve(resources);
    Scratch scratch;
    for (const auto &net : nets) {
        walks.push_back(KvRouteTreeWalk(*net.first));
        KvRouteTreeWalk &walk = walks.back();
        walk.m_first = storage->size();
        walk.walk(*net.second, scratch, *storage);
        walk.m_count = storage->size() - walk.m_first;
    }
    for (KvRouteTreeWalk &walk : walks)
        walk.m_storage = storage;
    return walks;
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
