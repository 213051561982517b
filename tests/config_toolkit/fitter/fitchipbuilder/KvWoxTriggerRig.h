#pragma once

// The working set of one chip build for the interconnect and trigger
// connectors: a device over a die view (the fixture's, or one written to a
// temporary directory), a build context with hand-made top-level elements,
// and the builder's tables, with a text dump of everything the connectors
// add.

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/fitter/fitlib/KvFitChipMux.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuildContext.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvTriggerConnector.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvWoxConnector.h"
#include "config_toolkit/zuv_arch/KvHwTriggers.h"

#include "KvTestBlocks.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace kvtest {

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter::fitlib;
using namespace orvo::config_toolkit::fitter::fitlib::fitchipbuilder;

struct WoxTriggerPort
{
    const char *name;
    int width;
    bool routable;
};

inline QString woxTriggerWireList(const std::vector<KvFitChipWire *> &wires)
{
    QStringList names;
    for (const KvFitChipWire *wire : wires)
        names << wire->name();
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

// "name physical directional capacity [inputs] [outputs]"
inline QString woxTriggerMuxLine(const KvFitChipMux &mux)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(mux.name(), QString::number(mux.physical()), QString::number(mux.directional()),
             QString::number(mux.capacity()), woxTriggerWireList(mux.inputs()),
             woxTriggerWireList(mux.outputs()));
}

// "name physical first->second registers"
inline QString woxTriggerSwitchLine(const KvFitChipSwitch &sw)
{
    return QStringLiteral("%1 %2 %3->%4 %5")
        .arg(sw.name(), QString::number(sw.physical()), sw.inputWire()->name(),
             sw.outputWire()->name(), QString::number(sw.registers().size()));
}

class WoxTriggerRig
{
public:
    // Over a die view written into a temporary directory.
    WoxTriggerRig() : WoxTriggerRig(QString()) { }

    // Over the die view at `viewPath` (relative to the test data), or over
    // a temporary one when it is empty.
    explicit WoxTriggerRig(const QString &viewPath)
    {
        device.name = QStringLiteral("DEV");
        device.nabroDieViewPath = viewPath.isEmpty()
            ? dir.filePath(QStringLiteral("nabro/view.xml"))
            : dataPath(viewPath);
        device.cache = &cache;
        context = std::make_unique<KvFitChipBuildContext>(&device, KvIpConnectivityLoader());
    }

    // The die view names the WOX and trigger files that are given (null:
    // not named); a named file is written unless `writeNamed` is false.
    void writeDie(const char *woxs, const char *triggers, bool writeNamed = true)
    {
        QByteArray view = "<Files xml_version='1'>";
        if (woxs)
            view += "<WOXs file='../woxs'/>";
        if (triggers)
            view += "<Triggers file='../triggers'/>";
        write("nabro/view.xml", view + "</Files>");
        if (woxs && writeNamed)
            write("woxs.kvdata", woxs);
        if (triggers && writeNamed)
            write("triggers.kvdata", triggers);
    }

    void write(const char *relative, const QByteArray &content)
    {
        const QString path = dir.filePath(QLatin1String(relative));
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(writeAll(path, content));
    }

    QString dataFilePath(const char *name) const
    {
        return QFileInfo(device.nabroDieViewPath).path() + "/../" + name + ".kvdata";
    }

    void addBlock(const char *type, int inst, std::initializer_list<WoxTriggerPort> ports)
    {
        context->ipBlockElements[QLatin1String(type)].try_emplace(
            inst, makeInputBlock(type, inst, ports));
    }

    // The port bit of a hand-made element, by location text of its block.
    const KvFitChipPort *port(const char *type, int inst, const char *name, int bit) const
    {
        return context->ipBlockElements.at(QLatin1String(type))
            .at(inst)
            ->ports.at(QLatin1String(name))
            .at(std::size_t(bit))
            .get();
    }

    void connectWox()
    {
        KvWoxConnector(context.get(), &wires, &attachments, &connections).connect();
    }
    void connectTriggers()
    {
        runTriggerConnector(context.get(), &muxes, &switches, &wires, &attachments, &connections);
    }

    // The wires in the order they were made, each with the ports on it, then
    // every (source, group) continuation. Takes the wires out of the table,
    // so call it last.
    QStringList dumpWires()
    {
        taken = wires.takeWires();
        return dumpWiresAndContinuations(taken, attachments, connections, woxTriggerWireList);
    }

    QStringList dumpResources() const
    {
        QStringList lines;
        for (const auto &mux : muxes)
            lines << QStringLiteral("mux ") + woxTriggerMuxLine(*mux);
        for (const auto &sw : switches)
            lines << QStringLiteral("switch ") + woxTriggerSwitchLine(*sw);
        return lines;
    }

    // Per multiplexer in list order, its inputs on the input side and its
    // outputs on the output side: "<mux> in|out <wire> <group> <define>".
    // Fails the test when either side holds an entry the walk misses.
    QStringList dumpTriggerMap() const
    {
        const KvTriggerMuxMap &map = context->annotations.triggerMuxes;
        QStringList lines;
        std::size_t seen = 0;
        auto side = [&](const KvTriggerMuxMap::Table &table, const KvFitChipMux &mux,
                        const std::vector<KvFitChipWire *> &wires, const char *tag) {
            const auto entries = table.find(&mux);
            if (entries == table.end())
                return;
            for (const KvFitChipWire *wire : wires) {
                const auto entry = entries->second.find(wire);
                if (entry == entries->second.end())
                    continue;
                ++seen;
                lines << QStringLiteral("%1 %2 %3 %4[%5] %6")
                             .arg(mux.name(), QLatin1String(tag), wire->name(),
                                  entry->second.first->name,
                                  QString::number(entry->second.first->number),
                                  entry->second.second->define);
            }
        };
        for (const auto &mux : muxes) {
            side(map.inputs, *mux, mux->inputs(), "in");
            side(map.outputs, *mux, mux->outputs(), "out");
        }
        std::size_t total = 0;
        for (const auto *table : { &map.inputs, &map.outputs })
            for (const auto &entries : *table)
                total += entries.second.size();
        EXPECT_EQ(total, seen) << "map entries outside the multiplexers' own wires";
        return lines;
    }

    bool nothingAdded() const
    {
        const KvFitChipAnnotations &a = context->annotations;
        return wires.size() == 0 && attachments.empty() && connections.empty() && muxes.empty()
            && switches.empty() && a.pinInterfaceBits.empty() && a.pinOutputEnableBits.empty()
            && a.triggerMuxes.inputs.empty() && a.triggerMuxes.outputs.empty();
    }

    QTemporaryDir dir;
    devicedb::KvDeviceDataCache cache;
    devicedb::KvDcDevice device;
    std::unique_ptr<KvFitChipBuildContext> context;
    KvFitChipWireTable wires;
    KvFitChipAttachments attachments;
    KvFitChipConnectionTable connections;
    KvFitChipMuxList muxes;
    KvFitChipSwitchList switches;
    KvFitChipWireList taken;
};

} // namespace kvtest
