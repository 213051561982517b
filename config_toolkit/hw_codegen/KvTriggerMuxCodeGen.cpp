/*
 * Turns routed nets into trigger-multiplexer driver code. addRoutes walks each net's route tree
 * and matches wire-to-mux edges against the device's input lookups and mux-to-wire edges against
 * its output lookups. For each trigger group a net meets, it records a KvTriggerMuxConnection. It
 * also records, per source port, the defines of the nearest inputs and, per end port, the define
 * of the nearest target above it. sourceLines turns the connections into sorted driver statements,
 * and headerLines turns the two define tables into #define lines with alias copies. addRoutes
 * fills everything the other methods read, so before it runs they return nothing.
 */
#include "KvTriggerMuxCodeGen.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/config_hw/codegen/KvPersonalityUtils.h"
#include "config_toolkit/fitter/fitlib/KvFitChipMux.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"
#include "config_toolkit/zuv_arch/KvHwTriggers.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

using fitter::fitlib::KvFitChipMux;
using fitter::fitlib::KvFitChipPort;
using fitter::fitlib::KvFitChipWire;
using zuv_arch::KvHwTriggerGroup;
using zuv_arch::KvHwTriggerGroupType;
using zuv_arch::KvHwTriggerTerminal;

namespace {

// Trigger kinds as bit masks: a connection works when input and target
// share a bit.
constexpr int triggerMuxLevelMask = 1;
constexpr int triggerMuxEdgeMask = 2;

// Maps triggerOn to the kinds a terminal accepts: 0 gives edge only, 1 gives level only, and any
// other value gives both, so a terminal of the third kind agrees with either of the others.
int triggerMuxMask(const KvHwTriggerTerminal &terminal)
{
    switch (int(terminal.triggerOn)) {
    case 0:
        return triggerMuxEdgeMask;
    case 1:
        return triggerMuxLevelMask;
    default:
        return triggerMuxLevelMask | triggerMuxEdgeMask;
    }
}

// Uses the same cases as triggerMuxMask, named for the #error text only.
QString triggerMuxOnName(const KvHwTriggerTerminal &terminal)
{
    switch (int(terminal.triggerOn)) {
    case 0:
        return QStringLiteral("EDGE");
    case 1:
        return QStringLiteral("LEVEL");
    default:
        return QStringLiteral("BOTH");
    }
}

} // namespace

bool KvTriggerMuxCodeGen::PortOrder::operator()(const KvFitChipPort *a,
                                                const KvFitChipPort *b) const
{
    const int order = a->fullName().compare(b->fullName());
    if (order != 0)
        return order < 0;
    // Two distinct ports with equal full names fall back on pointer order, which std::less makes
    // total, so the comparator stays a strict weak order and only the same pointer compares equal.
    return std::less<const KvFitChipPort *>()(a, b);
}

KvTriggerMuxCodeGen::KvTriggerMuxCodeGen(const fitter::fitlib::KvFitChipAnnotations &lookups,
                                         IdentifierNameFunction identifierName,
                                         AliasFunction aliases)
    : m_lookups(lookups), m_identifierName(std::move(identifierName)), m_aliases(std::move(aliases))
{ }

KvTriggerMuxCodeGen::~KvTriggerMuxCodeGen() = default;

std::vector<QString> KvTriggerMuxCodeGen::includes() const
{
    // Stops at the first qualifying connection; with no routes added, or only groups of other
    // types, nothing is included.
    for (const KvTriggerMuxConnection &connection : m_connections) {
        if (connection.group->type == KvHwTriggerGroupType::MUX
            || connection.group->type == KvHwTriggerGroupType::ONE_TO_ONE)
            return { QStringLiteral("kv_trigmux"), QStringLiteral("stdbool") };
    }
    return {};
}

std::vector<QString> KvTriggerMuxCodeGen::sourceLines() const
{
    std::vector<QString> lines;
    for (const KvTriggerMuxConnection &connection : m_connections) {
        std::vector<QString> statements = connectionStatements(connection);
        lines.insert(lines.end(), statements.begin(), statements.end());
    }
    // Sorting makes the text independent of walk and connection order; identical statements from
    // separate connections are kept, not merged.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<QString>
KvTriggerMuxCodeGen::connectionStatements(const KvTriggerMuxConnection &connection)
{
    const KvHwTriggerGroup &group = *connection.group;
    const KvHwTriggerTerminal *input = connection.input;
    // A group met only through outputs, or an input with no outputs behind it, gives no statement.
    if (!input || connection.outputs.empty())
        return {};
    static const QString separator = QStringLiteral(" | ");
    std::vector<QString> outputNames;
    // outputs is a map, so names follow ascending output number; targets sharing a number are
    // OR-ed, e.g. defines A and B under number 2 give "A | B".
    for (const auto &output : connection.outputs) {
        QStringList defines;
        for (const KvHwTriggerTerminal *target : output.second)
            defines << target->define;
        outputNames.push_back(defines.join(separator));
    }
    // Only the lowest-numbered output's first target decides the trigger type for every statement
    // of the connection; each vector in outputs got at least one push, so front() exists.
    const KvHwTriggerTerminal &first = *connection.outputs.begin()->second.front();
    bool level;
    // A target whose signal block carries the group's name is taken as level, with no mask check.
    if (first.signalAttributes.block == group.name) {
        level = true;
    } else {
        const int shared = triggerMuxMask(*input) & triggerMuxMask(first);
        // No shared bit, e.g. an input with triggerOn 0 (edge) against a target with 1 (level),
        // gives a single #error line instead of any driver call; this check runs before the group
        // type is looked at, so it applies to every type.
        if (shared == 0) {
            static const QString mismatch = QStringLiteral(
                "#error Trigger group number %1 connects input type %2 to output type %3");
            return { mismatch.arg(QString::number(group.number), triggerMuxOnName(*input),
                                  triggerMuxOnName(first)) };
        }
        // Edge only when edge is the sole shared bit: input 0 (mask 2) with target 2 (mask 3)
        // shares 2 and gives edge, while two ends of kind both share 3 and give level.
        level = shared != triggerMuxEdgeMask;
    }
    const QString type =
        level ? QStringLiteral("TRIGGER_TYPE_LEVEL") : QStringLiteral("TRIGGER_TYPE_EDGE");
    switch (group.type) {
    case KvHwTriggerGroupType::MUX: {
        static const QString connect = QStringLiteral("Kv_TrigMux_Connect(%1, %2, false, %3);");
        std::vector<QString> statements;
        for (const QString &outputName : outputNames)
            statements.push_back(connect.arg(input->define, outputName, type));
        return statements;
    }
    case KvHwTriggerGroupType::ONE_TO_ONE: {
        static const QString select = QStringLiteral("Kv_TrigMux_Select(%1, false, %2);");
        // A single Select on the lowest-numbered output's names; the input's define does not
        // appear and any further output numbers are dropped.
        return { select.arg(outputNames.front(), type) };
    }
    default:
        // Other group types still pass through the mismatch check above but give no statement.
        return {};
    }
}

std::vector<QString> KvTriggerMuxCodeGen::headerLines() const
{
    // Blocks by their first line; a block whose first line is there already
    // joins that block.
    std::map<QString, std::vector<QString>> blocks;
    static const QString inputSuffix = QStringLiteral("TRIGGER_IN");
    static const QString numberedSuffix = QStringLiteral("TRIGGER_IN_%1");
    static const QString outputSuffix = QStringLiteral("TRIGGER_OUT");
    for (const auto &source : m_inputDefines) {
        int n = 0;
        // The set is ordered, so n numbers the non-empty defines in text order; the size test
        // counts entries before empty ones are skipped, so a set holding one empty and one real
        // define still gives TRIGGER_IN_0.
        for (const QString &define : source.second) {
            if (define.isEmpty())
                continue;
            addDefineLines(blocks, source.first, define,
                           source.second.size() < 2 ? inputSuffix
                                                    : numberedSuffix.arg(QString::number(n)));
            ++n;
        }
    }
    for (const auto &end : m_outputDefines) {
        if (!end.second.isEmpty())
            addDefineLines(blocks, end.first, end.second, outputSuffix);
    }
    std::vector<QString> lines;
    // Map order puts blocks in ascending text of their first #define line, so input and output
    // defines interleave by name, each followed by its alias lines.
    for (const auto &block : blocks)
        lines.insert(lines.end(), block.second.begin(), block.second.end());
    return lines;
}

void KvTriggerMuxCodeGen::addDefineLines(std::map<QString, std::vector<QString>> &blocks,
                                         const KvFitChipPort *port, const QString &define,
                                         const QString &suffix) const
{
    static const QString defineLine = QStringLiteral("#define %1 %2");
    static const QString nameFormat = QStringLiteral("%1_%2_%3");
    static const QString instanceMark = QStringLiteral("`${INST_NAME}`");

    const QString blockLocation = port->blockLocation().text();
    const QString instance = m_identifierName ? m_identifierName(blockLocation) : blockLocation;
    const QStringList aliases = m_aliases ? m_aliases(blockLocation) : QStringList();
    const auto &portLocation = port->portLocation();
    // With a port location, the name is built from its last name and last index, e.g. names ending
    // in "pin" and indices ending in 3 give "pin_3"; without one, the port's full name is used.
    const QString portName = portLocation.isEmpty()
        ? toCIdentifier(port->fullName())
        : toCIdentifier(QStringLiteral("%1_%2").arg(
            portLocation.names().back(), QString::number(portLocation.indices().back())));
    // Where the block holds no personality the instance is the raw location
    // text, which no macro name may hold.
    const QString name = toCIdentifier(nameFormat.arg(instance, portName, suffix));

    // The first line defines the macro as the trigger's define; each alias line defines a replica
    // name as that first macro, so the aliases follow it.
    std::vector<QString> lines { defineLine.arg(name, define) };
    if (!aliases.isEmpty()) {
        personality_utils::KvAliasContext context;
        context.setAlias(instance);
        std::set<QString> emitted { name };
        // A failed substitution ends this block's alias lines; the lines
        // already made stay.
        personality_utils::forEachAliasReplica(
            nameFormat.arg(instanceMark, portName, suffix),
            [&lines, &name](const QString &replica) {
                lines.push_back(defineLine.arg(replica, name));
            },
            context, aliases, emitted);
    }
    // Keyed by the primary #define line: a later call producing the same line appends its lines,
    // duplicates included, to that block instead of starting a new one.
    std::vector<QString> &block = blocks[lines.front()];
    block.insert(block.end(), lines.begin(), lines.end());
}

void KvTriggerMuxCodeGen::addRoutes(const KvRouteTreeWalks &walks)
{
    // Each call replaces the previous routes entirely.
    m_connections.clear();
    m_inputDefines.clear();
    m_outputDefines.clear();

    // Where each source's entry is: a source may (in made-up routes) serve
    // two nets, whose inputs then share one entry.
    std::unordered_map<const KvFitChipPort *, std::size_t> inputEntry;
    // Reused across walks to keep its storage; assigned afresh for each walk.
    std::vector<const KvHwTriggerTerminal *> nearestTarget;
    for (const KvRouteTreeWalk &walk : walks) {
        const auto &steps = walk.steps();
        const KvFitChipPort *source = walk.net().source;
        // This net's connections, one per group in the order first met.
        std::vector<KvTriggerMuxConnection> connections;
        auto connectionOf =
            [&connections](const KvHwTriggerGroup *group) -> KvTriggerMuxConnection & {
            for (KvTriggerMuxConnection &connection : connections) {
                if (connection.group == group)
                    return connection;
            }
            connections.push_back({ group, nullptr, {} });
            return connections.back();
        };
        std::optional<int> inputDistance;
        // The source's entry, looked up once the net meets its first input.
        std::set<QString> *defines = nullptr;
        // The target of the output edge nearest above each step: the define
        // each end port keeps. Carried down in one pass, so a deep cascade
        // costs no more per resource than a shallow one.
        nearestTarget.assign(steps.size(), nullptr);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const KvRouteTreeWalk::Step &step = steps[i];
            // Roots have no edge above them and keep a null nearest target.
            if (step.parent < 0)
                continue;
            const KvRouteTreeWalk::Step &from = steps[std::size_t(step.parent)];
            // Inherited from the parent before this step may overwrite it; this relies on each
            // step's parent index being lower than its own, so the parent's value is already
            // final.
            nearestTarget[i] = nearestTarget[std::size_t(step.parent)];
            // The depth of the step above the edge is the edge's distance, used to rank inputs.
            const int distance = from.depth;
            // A wire-to-mux edge found in the input lookups is a trigger group's input; any other
            // mux step is skipped.
            if (const KvFitChipMux *mux = step.mux()) {
                const KvFitChipWire *wire = from.wire();
                if (!wire)
                    continue;
                const auto inputs = m_lookups.triggerMuxes.inputs.find(mux);
                if (inputs == m_lookups.triggerMuxes.inputs.end())
                    continue;
                const auto selection = inputs->second.find(wire);
                if (selection == inputs->second.end())
                    continue;
                // A group entered more than once in one net keeps the input met last.
                connectionOf(selection->second.first).input = selection->second.second;
                // Only the inputs nearest the root name the source's
                // trigger: a cascade's later inputs are the route's own.
                if (!defines) {
                    // emplace leaves an existing index untouched, so walks sharing a source share
                    // one m_inputDefines entry.
                    const auto entry = inputEntry.emplace(source, m_inputDefines.size());
                    if (entry.second)
                        m_inputDefines.emplace_back(source, std::set<QString>());
                    defines = &m_inputDefines[entry.first->second].second;
                }
                // Keeps only the shallowest inputs: defines met at depths 3, 3 and 5 leave the two
                // at depth 3, and a later depth 2 would clear them first. inputDistance is per
                // walk, so a walk's first input adds to whatever an earlier walk of the same
                // source left instead of clearing it.
                if (!inputDistance || distance < *inputDistance) {
                    if (inputDistance)
                        defines->clear();
                    inputDistance = distance;
                }
                if (distance == *inputDistance)
                    defines->insert(selection->second.second->define);
            } else if (const KvFitChipWire *toWire = step.wire()) {
                const KvFitChipMux *fromMux = from.mux();
                if (!fromMux)
                    continue;
                const auto outputs = m_lookups.triggerMuxes.outputs.find(fromMux);
                if (outputs == m_lookups.triggerMuxes.outputs.end())
                    continue;
                const auto selection = outputs->second.find(toWire);
                if (selection == outputs->second.end())
                    continue;
                const KvHwTriggerTerminal *target = selection->second.second;
                connectionOf(selection->second.first).outputs[target->number].push_back(target);
                nearestTarget[i] = target;
            }
        }
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Only leaves that are ports and have a target somewhere above them get an output
            // define; several walks can reach one port, and the repeated entries are resolved
            // below.
            if (!nearestTarget[i] || !steps[i].children->empty())
                continue;
            if (const KvFitChipPort *end = steps[i].port())
                m_outputDefines.emplace_back(end, nearestTarget[i]->define);
        }
        // Connections are kept per walk, so one group met by two nets yields two connections.
        m_connections.insert(m_connections.end(), std::make_move_iterator(connections.begin()),
                             std::make_move_iterator(connections.end()));
    }

    // The nets come in name order, which is their source ports' order, so
    // the sources are usually in order already and are sorted only if not.
    const auto byPort = [](const auto &a, const auto &b) { return PortOrder()(a.first, b.first); };
    // inputEntry already keeps one entry per source, so ordering is all that is needed here.
    if (!std::is_sorted(m_inputDefines.begin(), m_inputDefines.end(), byPort))
        std::sort(m_inputDefines.begin(), m_inputDefines.end(), byPort);
    // An end port met again keeps the define it was given last.
    const auto notBefore = [](const auto &a, const auto &b) {
        return !PortOrder()(a.first, b.first);
    };
    // notBefore finds the first pair that is not strictly increasing; when there is none, the list
    // is already sorted with no port repeated and is left as it is.
    if (std::adjacent_find(m_outputDefines.begin(), m_outputDefines.end(), notBefore)
        != m_outputDefines.end()) {
        // stable_sort keeps equal ports in the order met, so the fold below keeps the last: a port
        // given D1 by one walk and D2 by a later one ends with D2. Repeats are found by pointer
        // equality, which PortOrder's tie-break makes consistent with the sort.
        std::stable_sort(m_outputDefines.begin(), m_outputDefines.end(), byPort);
        std::vector<std::pair<const KvFitChipPort *, QString>> last;
        last.reserve(m_outputDefines.size());
        for (auto &end : m_outputDefines) {
            if (!last.empty() && last.back().first == end.first)
                last.back().second = std::move(end.second);
            else
                last.push_back(std::move(end));
        }
        m_outputDefines = std::move(last);
    }
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
