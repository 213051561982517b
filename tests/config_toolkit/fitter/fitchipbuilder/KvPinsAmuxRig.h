#pragma once

// The working set of one chip build for the pin and analog-bus connectors:
// a copy of the fixture device (tests/data/connectors/pins_amux) in a
// temporary directory, which a case may edit, a build context built from it
// as the chip builder builds one, and the builder's tables, with a text dump
// of what the connectors add and a check that nothing refers to a wire the
// wire table does not hold.

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/fitter/fitlib/KvFitChipMux.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvAmuxbusConnector.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuildContext.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFixedFunctionConnector.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace kvtest {

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter::fitlib;
using namespace orvo::config_toolkit::fitter::fitlib::fitchipbuilder;

// Paths of the fixture, relative to the device family directory.
constexpr const char *kPinsAmuxDevice = "dieA/PA-1";
constexpr const char *kPinsAmuxIps = "dieA/ips.kvdata";
constexpr const char *kPinsAmuxPins = "dieA/pins.kvdata";
constexpr const char *kPinsAmuxBus = "dieA/amuxbus.kvdata";
constexpr const char *kPinsAmuxDieView = "dieA/nabro/view.xml";
constexpr const char *kPinsAmuxArchView = "vantry/view.xml";
constexpr const char *kPinsAmuxOvak = "vantry/ip/ovak_v1.xml";
constexpr const char *kPinsAmuxAttributes = "dieA/PA-1/vantry/view.xml";

inline QString pinsAmuxFixtureFamily()
{
    return dataPath(QStringLiteral("connectors/pins_amux/devices/fam"));
}

// What a connector run ended with.
enum class PinsAmuxOutcome { Completes, BuilderException, OutOfRange, ParseError, RuntimeError };

inline const char *pinsAmuxOutcomeName(PinsAmuxOutcome outcome)
{
    switch (outcome) {
    case PinsAmuxOutcome::Completes:
        return "completes";
    case PinsAmuxOutcome::BuilderException:
        return "KvFitChipBuilderException";
    case PinsAmuxOutcome::OutOfRange:
        return "std::out_of_range";
    case PinsAmuxOutcome::ParseError:
        return "KvFitChipLocationParseException";
    case PinsAmuxOutcome::RuntimeError:
        return "std::runtime_error";
    }
    return "?";
}

inline void PrintTo(PinsAmuxOutcome outcome, std::ostream *os)
{
    *os << pinsAmuxOutcomeName(outcome);
}

// A file edit: replace one text (which must occur) in a fixture file, or
// with `from` null write `to` as the whole file, or with both null remove it.
struct PinsAmuxEdit
{
    const char *file;
    const char *from;
    const char *to;
};

class PinsAmuxRig
{
public:
    PinsAmuxRig()
    {
        const QString source = pinsAmuxFixtureFamily();
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = family() + QLatin1Char('/') + QDir(source).relativeFilePath(from);
            QDir().mkpath(QFileInfo(to).path());
            EXPECT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
    }

    QString family() const { return dir.filePath(QStringLiteral("fam")); }
    QString path(const char *relative) const
    {
        return family() + QLatin1Char('/') + QLatin1String(relative);
    }

    void apply(const PinsAmuxEdit &edit)
    {
        const QString file = path(edit.file);
        if (!edit.from && !edit.to) {
            ASSERT_TRUE(QFile::remove(file)) << edit.file;
            return;
        }
        if (!edit.from) {
            ASSERT_TRUE(writeAll(file, edit.to));
            return;
        }
        QByteArray content = readAll(file);
        ASSERT_TRUE(content.contains(edit.from)) << edit.file << ": " << edit.from;
        content.replace(edit.from, edit.to);
        ASSERT_TRUE(writeAll(file, content));
    }

    // The build context over the device as the files stand now: the blocks
    // and their ports, the wounded pins.
    void build()
    {
        buildDevice = open(buildCache);
        ASSERT_TRUE(buildDevice);
        context = std::make_unique<KvFitChipBuildContext>(*buildDevice);
    }

    // The connectors then read the files as they stand now, through a cache
    // of their own: edits after build() reach only the connectors.
    void reopen()
    {
        connectorDevice = open(connectorCache);
        ASSERT_TRUE(connectorDevice);
        context->device = connectorDevice.get();
    }

    void runFixedFunction()
    {
        KvFixedFunctionConnector(context.get(), &muxes, &wires, &attachments, &connections)
            .connect();
    }
    void runAmuxbus()
    {
        KvAmuxbusConnector(context.get(), &switches, &wires, &attachments, &connections).connect();
    }

    // Runs one connector and tells how it ended; the message of an exception
    // is kept.
    template<typename Run>
    PinsAmuxOutcome outcomeOf(Run run)
    {
        try {
            run();
            return PinsAmuxOutcome::Completes;
        } catch (const KvFitChipBuilderException &e) {
            message = QString::fromUtf8(e.what());
            return PinsAmuxOutcome::BuilderException;
        } catch (const KvFitChipLocationParseException &e) {
            message = QString::fromUtf8(e.what());
            return PinsAmuxOutcome::ParseError;
        } catch (const std::out_of_range &e) {
            message = QString::fromUtf8(e.what());
            return PinsAmuxOutcome::OutOfRange;
        } catch (const std::runtime_error &e) {
            message = QString::fromUtf8(e.what());
            // Only the plain type counts: a subclass would be caught above or
            // is a type this table does not expect.
            return typeid(e) == typeid(std::runtime_error) ? PinsAmuxOutcome::RuntimeError
                                                           : PinsAmuxOutcome::Completes;
        }
    }

    bool tablesAreEmpty() const
    {
        return wires.size() == 0 && attachments.empty() && connections.empty() && muxes.empty()
            && switches.empty() && context->annotations.pinMuxSelections.empty();
    }

    // Every wire that an attachment, a connection entry, a multiplexer or a
    // switch names is one the wire table holds. Takes the wires out of the
    // table: call it last.
    std::vector<std::string> danglingReferences()
    {
        std::set<const KvFitChipWire *> held;
        taken = wires.takeWires();
        for (const auto &wire : taken)
            held.insert(wire.get());
        std::vector<std::string> dangling;
        const auto check = [&](const KvFitChipWire *wire, const std::string &where) {
            if (!held.count(wire))
                dangling.push_back(where);
        };
        for (const auto &entry : attachments)
            check(entry.first, "attachment");
        for (const auto &entry : connections.entries()) {
            check(entry.source, "connection source");
            for (const auto &group : entry.groups)
                for (const KvFitChipWire *wire : group.wires)
                    check(wire, "connection member");
        }
        for (const auto &mux : muxes) {
            for (const KvFitChipWire *wire : mux->inputs())
                check(wire, "input of " + mux->name().toStdString());
            for (const KvFitChipWire *wire : mux->outputs())
                check(wire, "output of " + mux->name().toStdString());
        }
        for (const auto &sw : switches) {
            check(sw->inputWire(), "first wire of " + sw->name().toStdString());
            check(sw->outputWire(), "second wire of " + sw->name().toStdString());
        }
        return dangling;
    }

    // The tables as text: wires in the order they were stored, each with the
    // ports on it; connection entries; multiplexers; switches with their
    // registers; the pin mux selections by port location. Takes the wires
    // out of the table: call it last.
    QStringList dump()
    {
        QStringList lines;
        taken = wires.takeWires();
        for (const auto &wire : taken) {
            QStringList ports;
            const auto on = attachments.find(wire.get());
            if (on != attachments.end())
                for (const KvFitChipPort *port : on->second)
                    ports << port->name();
            lines << QStringLiteral("wire %1: %2").arg(wire->name(), ports.join(QLatin1Char(' ')));
        }
        for (const auto &entry : connections.entries())
            for (const auto &group : entry.groups) {
                QStringList members;
                for (const KvFitChipWire *w : group.wires)
                    members << w->name();
                lines << QStringLiteral("connection %1 [%2] -> %3")
                             .arg(entry.source->name(), group.group,
                                  members.join(QLatin1Char(' ')));
            }
        for (const auto &mux : muxes)
            lines << QStringLiteral("mux %1 physical=%2 directional=%3 capacity=%4 in=%5 out=%6")
                         .arg(mux->name(), QString::number(mux->physical()),
                              QString::number(mux->directional()), QString::number(mux->capacity()),
                              names(mux->inputs()), names(mux->outputs()));
        for (const auto &sw : switches) {
            QStringList registers;
            for (const KvFitChipRegister &r : sw->registers())
                registers
                    << QStringLiteral("{%1 %2 %3}").arg(QString::number(r.control), r.name, r.mask);
            lines << QStringLiteral("switch %1 %2 %3 physical=%4 %5")
                         .arg(sw->name(), sw->inputWire()->name(), sw->outputWire()->name(),
                              QString::number(sw->physical()), registers.join(QLatin1Char(' ')))
                         .trimmed();
        }
        std::map<KvFitChipLocation, QString> selections;
        for (const auto &entry : context->annotations.pinMuxSelections)
            selections[entry.first->portLocation()] =
                QStringLiteral("select %1 %2 %3 %4")
                    .arg(entry.first->name(), entry.second.define, entry.second.pinLocation,
                         QString::number(entry.second.functionType));
        for (const auto &entry : selections)
            lines << entry.second;
        return lines;
    }

    QTemporaryDir dir;
    devicedb::KvDeviceDataCache buildCache;
    devicedb::KvDeviceDataCache connectorCache;
    std::unique_ptr<devicedb::KvDcDevice> buildDevice;
    std::unique_ptr<devicedb::KvDcDevice> connectorDevice;
    std::unique_ptr<KvFitChipBuildContext> context;
    KvFitChipWireTable wires;
    KvFitChipAttachments attachments;
    KvFitChipConnectionTable connections;
    KvFitChipMuxList muxes;
    KvFitChipSwitchList switches;
    KvFitChipWireList taken;
    QString message;

private:
    std::unique_ptr<devicedb::KvDcDevice> open(devicedb::KvDeviceDataCache &cache)
    {
        auto created = devicedb::createDcDevice(QDir(path(kPinsAmuxDevice)), &cache);
        EXPECT_TRUE(created.hasValue()) << created.error().message().toStdString();
        return created.hasValue() ? std::move(created.value()) : nullptr;
    }

    static QString names(const std::vector<KvFitChipWire *> &list)
    {
        QStringList texts;
        for (const KvFitChipWire *wire : list)
            texts << wire->name();
        return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
};

// One failure row: edits before the build context is made (they shape the
// blocks), edits after it (only the connector reads them), the outcome, a
// text the exception's message holds, and a wire that must not be in the
// table afterwards.
struct PinsAmuxCase
{
    const char *label;
    std::vector<PinsAmuxEdit> before;
    std::vector<PinsAmuxEdit> after;
    PinsAmuxOutcome outcome;
    const char *messagePart; // null: not checked
    const char *absentWire; // null: not checked
};

inline void PrintTo(const PinsAmuxCase &c, std::ostream *os) { *os << c.label; }

// Runs one failure row against a fresh rig: the connector `run` starts
// must end as the row says and leave nothing pointing at a wire the table
// does not hold.
template<typename Run>
void checkPinsAmuxCase(const PinsAmuxCase &c, Run run)
{
    PinsAmuxRig rig;
    for (const PinsAmuxEdit &edit : c.before)
        rig.apply(edit);
    rig.build();
    for (const PinsAmuxEdit &edit : c.after)
        rig.apply(edit);
    rig.reopen();
    const PinsAmuxOutcome outcome = rig.outcomeOf([&] { run(rig); });
    EXPECT_EQ(outcome, c.outcome) << pinsAmuxOutcomeName(outcome) << ": "
                                  << rig.message.toStdString();
    if (c.messagePart) {
        EXPECT_TRUE(rig.message.contains(QLatin1String(c.messagePart)))
            << rig.message.toStdString();
    }
    if (c.absentWire) {
        EXPECT_FALSE(rig.wires.contains(QLatin1String(c.absentWire)));
    }
    if (c.outcome == PinsAmuxOutcome::Completes) {
        EXPECT_TRUE(rig.tablesAreEmpty());
    }
    EXPECT_EQ(rig.danglingReferences(), std::vector<std::string>());
}

} // namespace kvtest
