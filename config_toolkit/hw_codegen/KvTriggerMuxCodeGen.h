#pragma once

#include "IKvConnectivityGenContributor.h"

#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {
struct KvHwTriggerGroup;
struct KvHwTriggerTerminal;
} // namespace zuv_arch
namespace config_hw {
namespace codegen {

// What one routed net does with one trigger group: the input it enters the
// group's multiplexer through (null until one is met) and the targets met
// behind each output number, in the order met. Nothing is owned.
struct KvTriggerMuxConnection
{
    const zuv_arch::KvHwTriggerGroup *group = nullptr;
    const zuv_arch::KvHwTriggerTerminal *input = nullptr;
    std::map<int, std::vector<const zuv_arch::KvHwTriggerTerminal *>> outputs;
};

// Trigger multiplexers on the routes: driver calls that connect them (or an
// #error where the two ends cannot agree on level or edge triggering), and
// defines that give application code the driver's constant of the trigger
// at each block port on either end, under the block's personality name and
// again under each of its aliases.
class KvTriggerMuxCodeGen : public IKvConnectivityGenContributor
{
public:
    // The C name of the personality at a block location, or the location
    // text where there is none.
    using IdentifierNameFunction = std::function<QString(const QString &location)>;
    // The aliases stored for a block location; empty where none are.
    using AliasFunction = std::function<QStringList(const QString &location)>;

    // The lookups are the device's and outlive the generator.
    KvTriggerMuxCodeGen(const fitter::fitlib::KvFitChipAnnotations &lookups,
                        IdentifierNameFunction identifierName, AliasFunction aliases);
    ~KvTriggerMuxCodeGen() override;

    // The driver's trigger header and stdbool whenever a connection belongs
    // to a group that generated code sets up (MUX, ONE_TO_ONE).
    std::vector<QString> includes() const override;
    std::vector<QString> headerLines() const override;
    std::vector<QString> sourceLines() const override;
    void addRoutes(const KvRouteTreeWalks &walks) override;

    // The statements one connection gives, unsorted.
    static std::vector<QString> connectionStatements(const KvTriggerMuxConnection &connection);

private:
    // Ports by location, so that the texts never depend on addresses.
    struct PortOrder
    {
        bool operator()(const fitter::fitlib::KvFitChipPort *a,
                        const fitter::fitlib::KvFitChipPort *b) const;
    };

    void addDefineLines(std::map<QString, std::vector<QString>> &blocks,
                        const fitter::fitlib::KvFitChipPort *port, const QString &define,
                        const QString &suffix) const;

    const fitter::fitlib::KvFitChipAnnotations &m_lookups;
    IdentifierNameFunction m_identifierName;
    AliasFunction m_aliases;
    std::vector<KvTriggerMuxConnection> m_connections;
    // Per source port, the defines of the inputs nearest the route's root;
    // one entry per port, in PortOrder.
    std::vector<std::pair<const fitter::fitlib::KvFitChipPort *, std::set<QString>>> m_inputDefines;
    // Per end port, the define of the target nearest above it; one entry per
    // port, in PortOrder.
    std::vector<std::pair<const fitter::fitlib::KvFitChipPort *, QString>> m_outputDefines;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
