#pragma once

// Routing resources made by hand for the connectivity generators' tests:
// ports, wires, multiplexers and switches owned by one object, nets over its
// ports and route trees written as edge lists, so that each case shows the
// route it is about and nothing else.

#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"
#include "config_toolkit/fitter/fitlib/KvFitChipMux.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"
#include "config_toolkit/fitter/fitlib/KvFitEnums.h"
#include "config_toolkit/fitter/router/KvRoutingNet.h"
#include "config_toolkit/hw_codegen/KvRouteTreeWalk.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace kvtest {

using ConnResource = orvo::config_toolkit::fitter::fitlib::KvFitChipRoutingResource;
using ConnPort = orvo::config_toolkit::fitter::fitlib::KvFitChipPort;
using ConnWire = orvo::config_toolkit::fitter::fitlib::KvFitChipWire;
using ConnMux = orvo::config_toolkit::fitter::fitlib::KvFitChipMux;
using ConnSwitch = orvo::config_toolkit::fitter::fitlib::KvFitChipSwitch;
using ConnRegister = orvo::config_toolkit::fitter::fitlib::KvFitChipRegister;
using ConnNet = orvo::config_toolkit::fitter::KvRoutingNet;
using ConnTree = orvo::config_toolkit::config_hw::codegen::KvRouteResourceTree;
using ConnRoutes = orvo::config_toolkit::config_hw::codegen::KvDeviceRoutes;
using ConnEdge = std::pair<const ConnResource *, const ConnResource *>;

class ConnectivityTestChip
{
public:
    // A port bit "<block>.<name>[<index>]".
    const ConnPort *port(const QString &block, const QString &name, int index = 0)
    {
        using namespace orvo::config_toolkit::fitter::fitlib;
        m_ports.push_back(std::make_unique<KvFitChipPort>(
            KvFitChipLocation::fromString(block), name, index, name, int(KvFitSignalType::DIGITAL),
            int(KvFitDirection::IN_OUT), true));
        return m_ports.back().get();
    }
    const ConnWire *wire(const QString &name, const QString &owner = QString())
    {
        m_wires.push_back(std::make_unique<ConnWire>(name, owner));
        return m_wires.back().get();
    }
    const ConnMux *mux(const QString &name, const QString &owner,
                       std::vector<const ConnWire *> inputs, std::vector<const ConnWire *> outputs)
    {
        m_muxes.push_back(std::make_unique<ConnMux>(name, owner, true, false, 1,
                                                    mutableWires(inputs), mutableWires(outputs)));
        return m_muxes.back().get();
    }
    const ConnSwitch *routeSwitch(const QString &name, const QString &owner,
                                  std::vector<ConnRegister> registers = {})
    {
        m_switches.push_back(std::make_unique<ConnSwitch>(name, owner, true, nullptr, nullptr,
                                                          std::move(registers)));
        return m_switches.back().get();
    }
    // A net named after its source, as the router names nets.
    const ConnNet *net(const ConnPort *source, std::vector<const ConnPort *> sinks)
    {
        m_nets.emplace_back();
        ConnNet &made = m_nets.back();
        made.name = source ? source->fullName() : QString();
        made.source = source;
        made.sinks = std::move(sinks);
        return &made;
    }

    // A tree from its edges, parents before children in list order; every
    // resource named gets an entry, the ends an empty one.
    static ConnTree tree(std::initializer_list<ConnEdge> edges)
    {
        ConnTree made;
        for (const ConnEdge &edge : edges) {
            made[edge.first].push_back(edge.second);
            made[edge.second];
        }
        return made;
    }
    // A path a -> b -> c ... as a tree.
    static ConnTree path(std::initializer_list<const ConnResource *> resources)
    {
        ConnTree made;
        const ConnResource *previous = nullptr;
        for (const ConnResource *resource : resources) {
            made[resource];
            if (previous)
                made[previous].push_back(resource);
            previous = resource;
        }
        return made;
    }

private:
    std::vector<ConnWire *> mutableWires(const std::vector<const ConnWire *> &wires)
    {
        // The chip model's multiplexers point at wires their element owns;
        // these wires are owned here.
        std::vector<ConnWire *> result;
        for (const ConnWire *wire : wires)
            result.push_back(const_cast<ConnWire *>(wire));
        return result;
    }

    std::vector<std::unique_ptr<ConnPort>> m_ports;
    std::vector<std::unique_ptr<ConnWire>> m_wires;
    std::vector<std::unique_ptr<ConnMux>> m_muxes;
    std::vector<std::unique_ptr<ConnSwitch>> m_switches;
    std::deque<ConnNet> m_nets;
};

// The routes checked and walked once, as the connectivity writer hands them
// to each generator of a device.
inline orvo::config_toolkit::config_hw::codegen::KvRouteTreeWalks walks(const ConnRoutes &routes)
{
    return orvo::config_toolkit::config_hw::codegen::KvRouteTreeWalk::walkAll(routes);
}

inline QStringList toStringList(const std::vector<QString> &lines)
{
    QStringList list;
    for (const QString &line : lines)
        list << line;
    return list;
}

} // namespace kvtest
