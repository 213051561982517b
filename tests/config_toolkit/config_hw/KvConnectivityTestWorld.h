/*
 * Builds a small hand-made device for the connectivity tests and offers helpers that read, build
 * and print its Netlist section. The constructor fills the hierarchy with four blocks, gives three
 * templates their signal or mux parameters and places one personality per template; the recording
 * evaluator maps each location to its personality. A test then calls buildFrom with a Netlist
 * text, which reads the section and builds a KvDesignConnectivity over the hierarchy, the
 * evaluator and the section. It compares connectivityDump's text and calls
 * expectIndexesMatchSection to check that the connectivity's indexes point back at the section's
 * records.
 */
#pragma once

// A small device for the design-connectivity tests, built by hand:
//   src[0] (personality "src"): out[0], out[1]       OUTPUT, signal parameters
//   dst[0] (personality "dst"): in[0], in[1], in[2]  INPUT, signals in[0], in[1]
//   mx[0]  (personality "mx"):  c[0], c[1], c[2]     IN_OUT; mux "m2" over the
//                               common ports c[0], c[1], mux "m1" over c[2]
//   pl[0]  (no personality):    p[0] .. p[9]         IN_OUT
// Only ports of blocks with a personality count as drivers or receivers.
// The Netlist section is read from a text; connectivityDump() prints what the section
// holds in its own order, with the modified flag.

#include "KvDesignContextTestSupport.h"

#include "config_toolkit/config_hw/KvDesignConnectivity.h"
#include "config_toolkit/config_hw/KvDeviceDesignData.h"
#include "config_toolkit/config_hw/KvPersonalityInstantiator.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementNetlist.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace connectivitytest {

using orvo::config_toolkit::KvVersion;
using orvo::config_toolkit::config_hw::KvDesignConnectivity;
using orvo::config_toolkit::config_hw::KvLocationSet;
using orvo::config_toolkit::fitter::fitlib::KvFitChipLocation;
using orvo::config_toolkit::fitter::fitlib::KvFitDirection;
using orvo::config_toolkit::fitter::fitlib::KvFitSignalType;
using orvo::config_toolkit::projmgmt::KvDesignFileElementNetlist;
using orvo::config_toolkit::projmgmt::KvDesignFileLockedRouteData;
namespace parameters = orvo::config_toolkit::parameters;
namespace personalities = orvo::config_toolkit::personalities;
namespace fitlib = orvo::config_toolkit::fitter::fitlib;

// Parses a location text such as "src[0]" or "p[3]".
inline KvFitChipLocation connectivityLoc(const char *text)
{
    return KvFitChipLocation::fromString(QString::fromUtf8(text));
}

// One parsed location per text, inserted into a KvLocationSet.
inline KvLocationSet connectivityLocs(std::initializer_list<const char *> texts)
{
    KvLocationSet set;
    for (const char *text : texts)
        set.insert(connectivityLoc(text));
    return set;
}

// Port texts joined with single spaces in the set's order; an empty set gives an empty string.
inline QString connectivityText(const KvLocationSet &ports)
{
    QStringList texts;
    for (const KvFitChipLocation &port : ports)
        texts << port.text();
    return texts.join(QLatin1Char(' '));
}

// Prints "none" for a null route; otherwise wires, switches and dynamic groups appear as, for
// example, "w[a,b] s[x] g[grp{k=v;k2=v2}]".
inline QString connectivityText(const KvDesignFileLockedRouteData *route)
{
    if (!route)
        return QStringLiteral("none");
    QStringList wires(route->names.begin(), route->names.end());
    QStringList switches(route->switches.begin(), route->switches.end());
    QStringList groups;
    for (const auto &group : route->dynamicSwitchGroups) {
        QStringList members;
        for (const auto &member : group.second)
            members << member.first + QLatin1Char('=') + member.second;
        groups << group.first + QLatin1Char('{') + members.join(QLatin1Char(';'))
                + QLatin1Char('}');
    }
    return QStringLiteral("w[%1] s[%2] g[%3]")
        .arg(wires.join(QLatin1Char(',')), switches.join(QLatin1Char(',')),
             groups.join(QLatin1Char(',')));
}

// A route with the given wire names and switches and no dynamic switch groups.
inline std::unique_ptr<KvDesignFileLockedRouteData>
connectivityRoute(std::initializer_list<const char *> wires,
                  std::initializer_list<const char *> switches)
{
    auto made = std::make_unique<KvDesignFileLockedRouteData>();
    for (const char *wire : wires)
        made->names.insert(QString::fromUtf8(wire));
    for (const char *name : switches)
        made->switches.insert(QString::fromUtf8(name));
    return made;
}

// The section in its own order: nets (an emptied one as "net -"), then
// muxes with their common ports, arms and locked-route entries ("-" for an
// entry without a common port), then the modified flag.
inline QString connectivityDump(const KvDesignFileElementNetlist &netlist)
{
    QStringList lines;
    for (const auto &net : netlist.nets()) {
        // An emptied net still prints as "net -", so a dump shows records left behind in the
        // section.
        QString line = QStringLiteral("net ")
            + (net->ports.empty() ? QStringLiteral("-") : connectivityText(net->ports));
        if (net->lockedRoute)
            line += QStringLiteral(" route ") + connectivityText(net->lockedRoute.get());
        lines << line;
    }
    for (const auto &mux : netlist.muxes()) {
        // For example "mux m2 common[c[0] c[1]]", followed by one " arm A0 [...]" line per arm.
        lines << QStringLiteral("mux %1 common[%2]")
                     .arg(mux->key, connectivityText(mux->commonPorts));
        for (const auto &arm : mux->arms)
            lines << QStringLiteral(" arm %1 [%2]")
                         .arg(arm.first)
                         .arg(connectivityText(arm.second->ports));
        for (const auto &entry : mux->lockedRoutes)
            lines << QStringLiteral(" route %1 %2 %3")
                         .arg(entry.first.first.isEmpty() ? QStringLiteral("-")
                                                          : entry.first.first.text())
                         .arg(entry.first.second)
                         .arg(connectivityText(entry.second.get()));
    }
    lines << (netlist.isModified() ? QStringLiteral("modified") : QStringLiteral("unmodified"));
    return lines.join(QLatin1Char('\n'));
}

// Reads "<Netlist>...</Netlist>" as a version-12 file holds it.
inline void connectivityReadNetlist(KvDesignFileElementNetlist &netlist, const char *xml)
{
    // The first start element must be Netlist. Because ASSERT in a void helper returns only from
    // the helper, callers wrap it in ASSERT_NO_FATAL_FAILURE, as buildFrom does.
    QXmlStreamReader reader { QByteArray(xml) };
    ASSERT_TRUE(reader.readNextStartElement());
    ASSERT_EQ(reader.name(), QLatin1String("Netlist"));
    netlist.readXml(reader, 12);
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

class ConnectivityWorld
{
public:
    // The instantiator takes the addresses of data and evaluator, which are declared before it and
    // so are already built when it is constructed.
    ConnectivityWorld()
        : srcTemplate(QStringLiteral("src"), QStringLiteral("Src"), QStringLiteral("src"),
                      KvVersion(1, 0, -1, -1)),
          dstTemplate(QStringLiteral("dst"), QStringLiteral("Dst"), QStringLiteral("dst"),
                      KvVersion(1, 0, -1, -1)),
          mxTemplate(QStringLiteral("mx"), QStringLiteral("Mx"), QStringLiteral("mx"),
                     KvVersion(1, 0, -1, -1)),
          instantiator(nullptr, &data, nullptr, &evaluator)
    {
        addBlock("src", { "out[0]", "out[1]" }, KvFitDirection::OUTPUT);
        addBlock("dst", { "in[0]", "in[1]", "in[2]" }, KvFitDirection::INPUT);
        addBlock("mx", { "c[0]", "c[1]", "c[2]" }, KvFitDirection::IN_OUT);
        addBlock("pl",
                 { "p[0]", "p[1]", "p[2]", "p[3]", "p[4]", "p[5]", "p[6]", "p[7]", "p[8]", "p[9]" },
                 KvFitDirection::IN_OUT);

        // out[0] and m2 get the allowed-IP texts "^bus" and "^amux"; every other parameter gets an
        // empty one. in[2] gets no signal parameter.
        srcTemplate.addParamTemplate(signal("out[0]", "^bus"));
        srcTemplate.addParamTemplate(signal("out[1]", ""));
        dstTemplate.addParamTemplate(signal("in[0]", ""));
        dstTemplate.addParamTemplate(signal("in[1]", ""));
        mxTemplate.addParamTemplate(mux("m2", { "c[0]", "c[1]" }, "^amux"));
        mxTemplate.addParamTemplate(mux("m1", { "c[2]" }, ""));
        place(srcTemplate, "src[0]");
        place(dstTemplate, "dst[0]");
        place(mxTemplate, "mx[0]");

        data.resourceHierarchy = &hierarchy;
    }

    // A connectivity over the section, read from the text and built.
    void buildFrom(const char *xml)
    {
        ASSERT_NO_FATAL_FAILURE(connectivityReadNetlist(netlist, xml));
        // Each call replaces any earlier connectivity with a new one built over the same section.
        connectivity = std::make_unique<KvDesignConnectivity>(&hierarchy, &evaluator, &netlist);
        connectivity->build();
    }

    // Every indexed net and mux is a record of the section, and every port
    // they hold answers with them.
    void expectIndexesMatchSection() const
    {
        // Every indexed net must be the same object as one of the section's records and must hold
        // at least two ports, and connectionsOf on any of its ports must give back exactly that
        // net's ports.
        for (const auto *net : connectivity->allNets()) {
            const bool held =
                std::any_of(netlist.nets().begin(), netlist.nets().end(),
                            [net](const auto &record) { return record.get() == net; });
            EXPECT_TRUE(held) << connectivityText(net->ports).toStdString();
            EXPECT_GE(net->ports.size(), 2u);
            for (const KvFitChipLocation &port : net->ports)
                EXPECT_EQ(connectivity->connectionsOf(port), net->ports);
        }
        // For mux arms the check is weaker: connectionsOf on an arm port only has to contain that
        // port.
        for (const auto *mux : connectivity->allMuxes()) {
            const bool held =
                std::any_of(netlist.muxes().begin(), netlist.muxes().end(),
                            [mux](const auto &record) { return record.get() == mux; });
            EXPECT_TRUE(held) << mux->key.toStdString();
            for (const auto &arm : mux->arms) {
                for (const KvFitChipLocation &port : arm.second->ports)
                    EXPECT_TRUE(connectivity->connectionsOf(port).count(port))
                        << port.text().toStdString();
            }
        }
        // The section's order holds: nets strictly ascending by ports.
        const KvLocationSet *previous = nullptr;
        // EXPECT_LT between neighbours makes equal port sets fail as well, so two nets with the
        // same ports are caught.
        for (const auto &net : netlist.nets()) {
            if (previous) {
                EXPECT_LT(*previous, net->ports);
            }
            previous = &net->ports;
        }
    }

    fitlib::KvResourceHierarchy hierarchy;
    personalities::KvPersonalityTemplateData srcTemplate;
    personalities::KvPersonalityTemplateData dstTemplate;
    personalities::KvPersonalityTemplateData mxTemplate;
    kvtest::KvRecordingEvaluator evaluator;
    orvo::config_toolkit::config_hw::KvDeviceDesignData data;
    orvo::config_toolkit::config_hw::KvPersonalityInstantiator instantiator;
    std::vector<std::unique_ptr<personalities::KvPersonality>> placed;
    KvDesignFileElementNetlist netlist;
    std::unique_ptr<KvDesignConnectivity> connectivity;

private:
    // Adds a top-level element whose display name is its own name, then one digital port per text
    // with the given direction. The port's name and index come from the last segment of the parsed
    // text, so "p[3]" gives name p and index 3.
    void addBlock(const char *name, std::initializer_list<const char *> ports,
                  KvFitDirection direction)
    {
        fitlib::KvChipElementSpec *block =
            hierarchy.addElement(nullptr, QString::fromUtf8(name), 0, QString::fromUtf8(name));
        for (const char *port : ports) {
            const KvFitChipLocation parsed = connectivityLoc(port);
            hierarchy.addPort(block, parsed.names().back(), parsed.indices().back(),
                              KvFitSignalType::DIGITAL, direction, parsed.text());
        }
    }

    // The parameter's id and display name are both the port text, such as "out[0]".
    static std::unique_ptr<parameters::KvParamTemplate> signal(const char *port,
                                                               const char *allowedIp)
    {
        return std::make_unique<parameters::KvParamTemplateSignal>(
            QString::fromUtf8(port), QString::fromUtf8(port), QString(), QString(),
            QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("true"),
            QString::fromUtf8(allowedIp), QStringLiteral("false"), false, false);
    }

    // A mux parameter over the given common ports, with a single arm named "A0".
    static std::unique_ptr<parameters::KvParamTemplate>
    mux(const char *id, std::vector<QString> &&ports, const char *allowedIp)
    {
        return std::make_unique<parameters::KvParamTemplateMux>(
            QString::fromUtf8(id), QString::fromUtf8(id), QString(), std::move(ports),
            std::vector<parameters::KvParamMuxArmTemplate> {
                { QStringLiteral("A0"), QString(), QString(), QStringLiteral("true"),
                  QStringLiteral("false"), QStringLiteral("true") } },
            QString::fromUtf8(allowedIp), QStringLiteral("false"));
    }

    // placed owns each personality; evaluator.placed maps its location text to it, which is how
    // the recording evaluator finds a personality by location.
    void place(const personalities::KvPersonalityTemplateData &personalityTemplate,
               const char *location)
    {
        placed.push_back(std::make_unique<personalities::KvPersonality>(personalityTemplate,
                                                                        connectivityLoc(location)));
        instantiator.attachDesignContext(*placed.back());
        evaluator.placed.insert(QString::fromUtf8(location), placed.back().get());
    }
};

} // namespace connectivitytest
