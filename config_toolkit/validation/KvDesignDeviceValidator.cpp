/*
 * Checks one device of a design and returns its notices, each with an owner path, an owner display
 * text, a severity and any fix-ups. notices() rebuilds the list only while the validator is dirty;
 * the evaluator's markedDirty signal makes it dirty again through reset(). A run first checks that
 * each personality's block exists, supports its template and is used only once. Only when none of
 * those notices has severity 0 does it go on to the evaluator's own notices, the net and mux
 * connections, and each template's rules. Duplicate notices are removed at the end of every run.
 */
#include "KvDesignDeviceValidator.h"

#include "KvValidationHelpers.h"

#include "config_toolkit/config_hw/KvDeviceDesignData.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamMuxArm.h"
#include "config_toolkit/parameters/KvParamSignal.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"
#include "config_toolkit/projmgmt/KvDesignFileNetlistData.h"

#include <QObject>

#include <algorithm>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace validation {

using fitter::fitlib::KvFitChipLocation;
using personalities::KvPersonality;

namespace {

using DeviceNet = std::set<KvFitChipLocation>;

// "<block display name> <resource short text>", built once.
QString deviceResourceLabel(const QString &blockName, const QString &shortText)
{
    // The pattern is built on the first call and kept; arg with two strings fills %1 and %2 in one
    // pass, so block "A" and text "B" give "A B".
    static const QString pattern = QStringLiteral("%1 %2");
    return pattern.arg(blockName, shortText);
}

QString deviceDisconnectDescription(const QString &text)
{
    // The translation is looked up on the first call and then kept for the rest of the process.
    static const QString pattern = QObject::tr("Disconnect: '%1'");
    return pattern.arg(text);
}

QString deviceHiddenSignalMessage(const QString &name, const QString &personalityName)
{
    // As above, translated once; %1 is the signal or arm name and %2 the personality's display
    // name.
    static const QString pattern =
        QObject::tr("The signal '%1' on '%2' must not have connections when hidden.");
    return pattern.arg(name, personalityName);
}

// The mux arm reference a set-parameter fix-up changes the arm through.
QString deviceArmReference(const parameters::KvParamMux &mux, int index)
{
    // For example, a mux with id "m" and arm index 2 gives "m#MUX#2".
    return mux.id() + QStringLiteral("#MUX#") + QString::number(index);
}

// The parameter of the personality that exposes the port: a signal on it or
// a mux with it among its common ports; null when none does.
parameters::KvParam *deviceParamExposingPort(const KvFitChipLocation &port,
                                             const KvPersonality &personality)
{
    // Parameters are visited in the personality's order and the first match wins. A signal matches
    // by the text of its parsed location; a mux matches when the port is equal to one of its
    // possible connections.
    for (parameters::KvParam *param : personality.orderedParams()) {
        if (auto *signal = dynamic_cast<parameters::KvParamSignal *>(param)) {
            const auto location = signal->signalLocation();
            if (location.hasValue() && location.value().text() == port.text())
                return param;
        } else if (auto *mux = dynamic_cast<parameters::KvParamMux *>(param)) {
            const parameters::KvFitChipLocationSet common = mux->possibleConnections();
            if (std::find(common.begin(), common.end(), port) != common.end())
                return param;
        }
    }
    return nullptr;
}

// Whether an arm value lists the port among its connections.
bool deviceArmReaches(const QString &value, const KvFitChipLocation &port)
{
    // The arm value is a ';'-separated list. Parts that do not parse are skipped, and a parsed
    // part matches by its text, so "a;b" reaches the port whose text is "b".
    for (const QString &part : value.split(QLatin1Char(';'))) {
        const auto parsed = KvFitChipLocation::parse(part);
        if (parsed.hasValue() && parsed.value().text() == port.text())
            return true;
    }
    return false;
}

} // namespace

KvDesignDeviceValidator::KvDesignDeviceValidator(config_hw::KvDeviceDesignData *deviceContext,
                                                 personalities::IKvPersonalityEvaluator *evaluator)
    : m_deviceContext(deviceContext), m_evaluator(evaluator)
{
    // Every markedDirty from the evaluator drops the cached list, so the next notices() call
    // checks again.
    connect(m_evaluator, &personalities::IKvPersonalityEvaluator::markedDirty, this,
            &KvDesignDeviceValidator::reset);
}

std::vector<KvDesignNotice> &KvDesignDeviceValidator::notices()
{
    // While clean, the cached list is returned without running any check.
    if (!m_dirty)
        return m_notices;
    // Compared after the checks to find out whether reset() ran during them.
    const unsigned resetsBefore = m_resets;
    // Built aside: an exception leaves the validator dirty with nothing
    // half-built kept for the next run.
    std::vector<KvDesignNotice> built;
    // The connectivity and rule checks need each personality's block to exist and be usable. A
    // severity-0 availability notice stops them, and only those notices are kept.
    if (checkPersonalityAvailability(built)) {
        addEvaluationNotices(built);
        checkConnectivity(built);
        checkPersonalityRules(built);
    }
    // This runs whether or not the later checks ran.
    removeDuplicateNotices(built);
    m_notices = std::move(built);
    // A reset while the checks ran means the list may already be out of
    // date: it is answered once, and the next request computes again.
    m_dirty = m_resets != resetsBefore;
    // A reference to the member. It stays valid while the validator lives, but reset() clears its
    // contents.
    return m_notices;
}

void KvDesignDeviceValidator::reset()
{
    // notices() counts on this counter changing, not on the flag alone, because it sets the flag
    // itself once it finishes.
    ++m_resets;
    m_notices.clear();
    m_dirty = true;
}

QString KvDesignDeviceValidator::deviceId() const { return m_deviceContext->deviceId; }

QString KvDesignDeviceValidator::mpn() const { return m_deviceContext->displayName; }

QString KvDesignDeviceValidator::displayNameOf(const QString &location) const
{
    // Without a resource hierarchy, the location text is shown as it stands.
    return m_deviceContext->resourceHierarchy
        ? m_deviceContext->resourceHierarchy->displayNameOf(location)
        : location;
}

// --- availability, updates and over-use -------------------------------------------------

bool KvDesignDeviceValidator::checkPersonalityAvailability(std::vector<KvDesignNotice> &notices)
{
    // Shared by all personalities of one run, so that a second user of a block can be paired with
    // the first.
    KvLocationUsage usage;
    usage.unparsed.reserve(8);
    if (projmgmt::KvDesignFileElementPersonalities *section = m_evaluator->designPersonalities()) {
        section->forEachPersonality([&](KvPersonality *personality) {
            checkAvailabilityOf(notices, usage, personality);
            return true;
        });
    }
    // True when no personalities section exists, or when nothing added so far has severity 0.
    return std::none_of(notices.begin(), notices.end(),
                        [](const KvDesignNotice &notice) { return notice.severity == 0; });
}

void KvDesignDeviceValidator::checkAvailabilityOf(std::vector<KvDesignNotice> &notices,
                                                  KvLocationUsage &usage,
                                                  KvPersonality *personality)
{
    const KvFitChipLocation &chipLocation = personality->chipLocation();
    // A parsed chip location gives its canonical text; otherwise the personality's own location
    // string is used both as the key and for display.
    const QString location = chipLocation.isEmpty() ? personality->location() : chipLocation.text();
    const QString name = personality->displayName();
    const QString display = displayNameOf(location);
    const personalities::KvPersonalityTemplateData *own = personality->personalityTemplate();
    const std::vector<QString> owner = personalityOwnerPath(*personality, deviceId());
    const QString ownerDisplay =
        personalities::formatPersonalityOwnerDisplay(mpn(), *personality, QString());
    const fitter::fitlib::KvResourceHierarchy *hierarchy = m_deviceContext->resourceHierarchy;
    personalities::IKvPersonalityTemplateMgr *manager =
        m_deviceContext->services ? m_deviceContext->services->templateManager : nullptr;

    // A missing hierarchy, an unparsed location and an unknown node all give the same severity-0
    // notice with a disable fix-up. The template checks are skipped in that case, but the over-use
    // check below still runs.
    if (!hierarchy || chipLocation.isEmpty() || !hierarchy->findNode(chipLocation)) {
        notices.emplace_back(
            owner, ownerDisplay, 0,
            QObject::tr("Personality '%1' uses '%2' which does not exist on the device.")
                .arg(name, display),
            std::vector<KvFixupSpec> {
                makeDisableBlockFixup(deviceId(), location, display, name) });
    } else if (manager && own) {
        personalities::KvTemplateList available;
        // Without a candidate finder or device, the available list stays empty, so the own
        // template never counts as listed.
        if (m_deviceContext->candidateFinder && m_deviceContext->device) {
            available = manager->availableTemplates(*m_deviceContext->candidateFinder, *hierarchy,
                                                    *m_deviceContext->device, chipLocation);
        }
        const QHash<QString, QString> &updates = manager->templateUpdates();
        const auto update = updates.constFind(own->key());
        // The label falls back to the raw update key when no available candidate carries that key;
        // otherwise it is the candidate's name and version.
        auto updateFixup = [&]() {
            QString label = update.value();
            for (const personalities::KvPersonalityTemplateData *candidate : available) {
                if (candidate->key() == update.value()) {
                    label = templateNameVersion(*candidate);
                    break;
                }
            }
            return makeEnableBlockFixup(deviceId(), location, display, update.value(),
                                        QObject::tr("Update '%1' to '%2'").arg(display, label));
        };
        // This compares template pointers, not keys.
        const bool listed = std::find(available.begin(), available.end(), own) != available.end();
        // If the manager still knows the key, the block cannot host the template. Otherwise the
        // template itself is gone, and an update fix-up is added when one is registered.
        if (!listed && isMissingTemplate(personality)) {
            std::vector<KvFixupSpec> fixups { makeDisableBlockFixup(deviceId(), location, display,
                                                                    name) };
            QString message;
            if (manager->hasTemplate(own->key())) {
                message = QObject::tr("Personality '%1' uses '%2' which is not capable of "
                                      "supporting the personality.")
                              .arg(name, display);
            } else {
                message = QObject::tr("The personality '%1', instantiated at '%2', is not "
                                      "available.")
                              .arg(templateNameVersion(*own), display);
                if (update != updates.constEnd())
                    fixups.push_back(updateFixup());
            }
            notices.emplace_back(owner, ownerDisplay, 0, message, std::move(fixups));
        } else if (update != updates.constEnd()) {
            notices.emplace_back(
                owner, ownerDisplay, 1,
                QObject::tr("The personality '%1', instantiated at '%2', can be updated.")
                    .arg(templateNameVersion(*own), display),
                std::vector<KvFixupSpec> { updateFixup() });
        }
    }

    // Over-use check. The first personality at a location is remembered, and each later one
    // produces a notice that pairs it with the first. Three personalities at one block give two
    // notices.
    KvPersonality *first = nullptr;
    if (chipLocation.isEmpty()) {
        // An unparsed location is keyed by its raw string in a separate table from parsed ones.
        first = usage.unparsed.value(location, nullptr);
        if (!first)
            usage.unparsed.insert(location, personality);
    } else {
        // emplace keeps the existing entry, so found.second being false means an earlier
        // personality holds this chip location.
        auto found = usage.parsed.emplace(chipLocation, personality);
        if (!found.second)
            first = found.first->second;
    }
    if (first) {
        // Each fix-up disables the personality at its own spelling of the
        // block.
        const KvFitChipLocation &firstLocation = first->chipLocation();
        const QString firstText =
            firstLocation.isEmpty() ? first->location() : firstLocation.text();
        const QString firstName = first->displayName();
        notices.emplace_back(
            owner, ownerDisplay, 0,
            QObject::tr("Hardware resource '%1' is over used by: '%2' and '%3'")
                .arg(display, firstName, name),
            std::vector<KvFixupSpec> {
                makeDisableBlockFixup(deviceId(), firstText, displayNameOf(firstText), firstName),
                makeDisableBlockFixup(deviceId(), location, display, name) });
    }
}

// --- evaluation and connections ---------------------------------------------------------

void KvDesignDeviceValidator::addEvaluationNotices(std::vector<KvDesignNotice> &notices)
{
    // Each evaluator notice is moved across through appendNotice rather than copied.
    for (KvDesignNotice &notice : m_evaluator->notices())
        appendNotice(notices, std::move(notice));
}

void KvDesignDeviceValidator::checkConnectivity(std::vector<KvDesignNotice> &notices)
{
    const config_hw::KvDesignConnectivity *connectivity = m_deviceContext->connectivity.get();
    // Without connectivity data, no net or mux notices are produced.
    if (!connectivity)
        return;
    // The connectivity keeps its records in hash sets: visited in a fixed
    // order (nets by their port sets, muxes by key), so the same design
    // always lists its notices alike.
    const auto netSet = connectivity->allNets();
    std::vector<const projmgmt::KvDesignFileNetData *> nets(netSet.begin(), netSet.end());
    // Nets are ordered by comparing their port sets with std::set's lexicographic <.
    std::sort(nets.begin(), nets.end(),
              [](const auto *a, const auto *b) { return a->ports < b->ports; });
    for (const projmgmt::KvDesignFileNetData *net : nets)
        checkNet(net->ports, notices);

    const auto muxSet = connectivity->allMuxes();
    std::vector<const projmgmt::KvDesignFileMuxData *> muxes(muxSet.begin(), muxSet.end());
    std::sort(muxes.begin(), muxes.end(),
              [](const auto *a, const auto *b) { return a->key < b->key; });
    for (const projmgmt::KvDesignFileMuxData *mux : muxes)
        checkMuxConnection(*mux, notices);
}

parameters::KvParam *
KvDesignDeviceValidator::exposingParamOrReport(const KvFitChipLocation &port,
                                               KvPersonality *&personality,
                                               std::vector<KvDesignNotice> &notices)
{
    // The personality is looked up by the port's parent block. The out parameter is set even when
    // no exposing parameter is found.
    personality = m_evaluator->personalityAt(port.parent().text());
    if (!personality) {
        // Reported when no personality is enabled at the block. The caller then gets null and
        // skips its own checks for this port.
        reportBlockNotEnabled(port, notices);
        return nullptr;
    }
    parameters::KvParam *exposing = deviceParamExposingPort(port, *personality);
    if (!exposing)
        reportPortNotExposed(personality, port, notices);
    return exposing;
}

void KvDesignDeviceValidator::checkNet(const DeviceNet &net, std::vector<KvDesignNotice> &notices)
{
    // Every port of the net is checked on its own. A port on a mux's common connection is checked
    // against all other ports of the same net.
    for (const KvFitChipLocation &port : net) {
        const KvFitChipLocation block = port.parent();
        KvPersonality *personality = nullptr;
        parameters::KvParam *exposing = exposingParamOrReport(port, personality, notices);
        if (auto *mux = dynamic_cast<parameters::KvParamMux *>(exposing)) {
            checkMuxCommonConnection(notices, personality, port, mux, net);
        } else if (auto *signal = dynamic_cast<parameters::KvParamSignal *>(exposing)) {
            // A hidden signal must not be wired, so the notice offers to clear its value.
            if (!signal->isVisible())
                notices.push_back(hiddenSignalNotice(block, personality, signal));
        }
    }
}

void KvDesignDeviceValidator::checkMuxConnection(const projmgmt::KvDesignFileMuxData &mux,
                                                 std::vector<KvDesignNotice> &notices)
{
    // For common ports only hidden arms are checked here. The arms' own ports are handled in the
    // loop below.
    for (const KvFitChipLocation &port : mux.commonPorts) {
        KvPersonality *personality = nullptr;
        parameters::KvParam *exposing = exposingParamOrReport(port, personality, notices);
        if (auto *muxParam = dynamic_cast<parameters::KvParamMux *>(exposing))
            checkHiddenMuxArms(notices, port.parent(), personality, muxParam);
    }
    for (const auto &arm : mux.arms) {
        // Arms without data are skipped.
        if (!arm.second)
            continue;
        for (const KvFitChipLocation &port : arm.second->ports) {
            const KvFitChipLocation block = port.parent();
            KvPersonality *personality = nullptr;
            parameters::KvParam *exposing = exposingParamOrReport(port, personality, notices);
            if (auto *signal = dynamic_cast<parameters::KvParamSignal *>(exposing)) {
                if (!signal->isVisible())
                    notices.push_back(hiddenSignalNotice(block, personality, signal));
            } else if (auto *muxParam = dynamic_cast<parameters::KvParamMux *>(exposing)) {
                checkHiddenMuxArms(notices, block, personality, muxParam);
            }
        }
    }
}

QString KvDesignDeviceValidator::portLabel(const KvFitChipLocation &port) const
{
    const fitter::fitlib::KvResourceHierarchy *hierarchy = m_deviceContext->resourceHierarchy;
    // The raw port text is used when the hierarchy, the block node or the port node is missing.
    if (!hierarchy)
        return port.text();
    const fitter::fitlib::KvChipElementSpec *block = hierarchy->findNode(port.parent());
    const fitter::fitlib::KvFitChipPort *node = hierarchy->findNodeOfLocation(port);
    if (!block || !node)
        return port.text();
    return deviceResourceLabel(block->displayName, node->displayName());
}

QString KvDesignDeviceValidator::signalValueText(const QString &value) const
{
    // For example, "a;b" becomes each part's "<block> <port>" label joined by a translated ", ".
    QStringList parts = value.split(QLatin1Char(';'));
    for (QString &part : parts) {
        // A part that names no port of the device stays as written.
        const auto parsed = KvFitChipLocation::parse(part);
        // Unparsed or empty parts are kept as written.
        if (!parsed.hasValue() || parsed.value().isEmpty())
            continue;
        const QString label = portLabel(parsed.value());
        // Only a label that actually differs from the raw text replaces the part.
        if (label != parsed.value().text())
            part = label;
    }
    return parts.join(QObject::tr(", "));
}

void KvDesignDeviceValidator::checkMuxCommonConnection(std::vector<KvDesignNotice> &notices,
                                                       KvPersonality *personality,
                                                       const KvFitChipLocation &commonPort,
                                                       parameters::KvParamMux *mux,
                                                       const DeviceNet &net)
{
    const KvFitChipLocation block = commonPort.parent();
    const fitter::fitlib::KvResourceHierarchy *hierarchy = m_deviceContext->resourceHierarchy;
    const fitter::fitlib::KvChipElementSpec *blockNode =
        hierarchy ? hierarchy->findNode(block) : nullptr;
    // Net ports that are themselves common connections of the mux are not a problem and are
    // skipped.
    const parameters::KvFitChipLocationSet common = mux->possibleConnections();
    for (const KvFitChipLocation &port : net) {
        if (std::find(common.begin(), common.end(), port) != common.end())
            continue;
        // A port that some arm already lists is also fine. Only ports wired straight to the common
        // connection with no arm reaching them are reported.
        const bool reached =
            std::any_of(mux->arms().begin(), mux->arms().end(),
                        [&port](const auto &arm) { return deviceArmReaches(arm->value(), port); });
        if (reached)
            continue;
        std::vector<KvFixupSpec> fixups;
        // Without the block's node there are no fix-ups; the notice is still added.
        if (blockNode) {
            for (const auto &arm : mux->arms()) {
                if (!arm->isVisible())
                    continue;
                // There is one fix-up per visible arm, setting that arm to the port. " [USED]"
                // marks an arm that already has a value, which the fix-up would overwrite.
                const QString label =
                    arm->name() + (arm->value().isEmpty() ? QString() : QObject::tr(" [USED]"));
                fixups.push_back(makeSetParamFixup(
                    deviceId(), blockNode->location.text(), blockNode->displayName,
                    deviceArmReference(*mux, arm->index()), port.text(), label,
                    QObject::tr("Connect to %1 %2").arg(blockNode->displayName, label)));
            }
        }
        notices.emplace_back(
            personalityOwnerPath(*personality, deviceId()),
            personalities::formatPersonalityOwnerDisplay(mpn(), *personality,
                                                         displayNameOf(block.text())),
            0,
            QObject::tr("The port %1 connects directly to %2 which is configured as a mux "
                        "common connection")
                .arg(portLabel(port), portLabel(commonPort)),
            std::move(fixups));
    }
}

void KvDesignDeviceValidator::checkHiddenMuxArms(std::vector<KvDesignNotice> &notices,
                                                 const KvFitChipLocation &block,
                                                 KvPersonality *personality,
                                                 parameters::KvParamMux *mux)
{
    for (const auto &arm : mux->arms()) {
        const QString value = arm->value();
        // Only hidden arms that still carry a value are reported. Each notice offers to set the
        // arm to an empty value.
        if (arm->isVisible() || value.isEmpty())
            continue;
        notices.emplace_back(
            locationOwnerPath(deviceId(), block.text()),
            personalities::formatPersonalityOwnerDisplay(mpn(), *personality, QString()), 0,
            deviceHiddenSignalMessage(arm->name(), personality->displayName()),
            std::vector<KvFixupSpec> {
                makeSetParamFixup(deviceId(), block.text(), displayNameOf(block.text()),
                                  deviceArmReference(*mux, arm->index()), QString(), arm->name(),
                                  deviceDisconnectDescription(signalValueText(value))) });
    }
}

KvDesignNotice KvDesignDeviceValidator::hiddenSignalNotice(const KvFitChipLocation &block,
                                                           KvPersonality *personality,
                                                           parameters::KvParamSignal *signal)
{
    // The owner is the block's location path, while the display text names the personality. The
    // fix-up clears the signal's value, and its description lists the current connections with
    // their labels.
    return KvDesignNotice(
        locationOwnerPath(deviceId(), block.text()),
        personalities::formatPersonalityOwnerDisplay(mpn(), *personality, QString()), 0,
        deviceHiddenSignalMessage(signal->displayName(), personality->displayName()),
        std::vector<KvFixupSpec> {
            makeSetParamFixup(deviceId(), block.text(), displayNameOf(block.text()), signal->id(),
                              QString(), signal->displayName(),
                              deviceDisconnectDescription(signalValueText(signal->value()))) });
}

void KvDesignDeviceValidator::reportPortNotExposed(KvPersonality *personality,
                                                   const KvFitChipLocation &port,
                                                   std::vector<KvDesignNotice> &notices)
{
    const QString block = displayNameOf(port.parent().text());
    // A personality without a template is reported with an empty name.
    const QString templateName =
        personality->personalityTemplate() ? personality->personalityTemplate()->name() : QString();
    notices.emplace_back(
        personalityOwnerPath(*personality, deviceId()),
        personalities::formatPersonalityOwnerDisplay(mpn(), *personality, block), 0,
        QObject::tr("The personality '%1' instantiated at block '%2' does not expose the port %3.")
            .arg(templateName, block, port.names().empty() ? QString() : port.names().back()));
}

void KvDesignDeviceValidator::reportBlockNotEnabled(const KvFitChipLocation &port,
                                                    std::vector<KvDesignNotice> &notices)
{
    const KvFitChipLocation block = port.parent();
    const fitter::fitlib::KvResourceHierarchy *hierarchy = m_deviceContext->resourceHierarchy;
    const fitter::fitlib::KvChipElementSpec *node =
        hierarchy ? hierarchy->findNode(block) : nullptr;
    // Nothing is reported for a block the hierarchy does not know, or for a port without name
    // segments.
    if (!node || port.names().empty())
        return;
    // The last name and index of the port, so name "p" with index 3 gives "p[3]".
    const QString segment =
        QStringLiteral("%1[%2]").arg(port.names().back()).arg(port.indices().back());
    // The fix-ups come from enableBlockFixups for the block and this port segment.
    notices.emplace_back(
        locationOwnerPath(deviceId(), block.text()),
        personalities::formatOwnerDisplay(mpn(), displayNameOf(block.text()), QString()), 0,
        QObject::tr("Block '%1' must be enabled for '%2' to be connected as part of a net.")
            .arg(node->displayName, port.text()),
        enableBlockFixups(m_deviceContext, block.text(), segment));
}

// --- template rules ---------------------------------------------------------------------

void KvDesignDeviceValidator::checkPersonalityRules(std::vector<KvDesignNotice> &notices)
{
    projmgmt::KvDesignFileElementPersonalities *section = m_evaluator->designPersonalities();
    // Without a personalities section there are no rule notices.
    if (!section)
        return;
    section->forEachPersonality([&](KvPersonality *personality) {
        for (KvDesignNotice &notice : personalityRuleNotices(personality))
            appendNotice(notices, std::move(notice));
        return true;
    });
}

std::vector<KvDesignNotice>
KvDesignDeviceValidator::personalityRuleNotices(KvPersonality *personality)
{
    std::vector<KvDesignNotice> notices;
    const personalities::KvPersonalityTemplateData *own = personality->personalityTemplate();
    expressions::IKvExprContext *chain = m_evaluator->contextChain(personality, false);
    // A personality without a template or without an expression context gives no rule notices.
    if (!own || !chain)
        return notices;
    auto evaluationError = [&](const KvError &error) {
        notices.emplace_back(
            personalityOwnerPath(*personality, deviceId()),
            personalities::formatPersonalityOwnerDisplay(mpn(), *personality, QString()), 0,
            error.message());
    };
    // A rule whose condition fails to evaluate gives a severity-0 notice with the error message
    // and no fix-ups. A false condition gives nothing. A true one gives a notice whose severity
    // comes from the rule.
    for (const personalities::KvPersonalityDrc &rule : own->drcs()) {
        const KvResultOrError<bool> holds =
            expressions::KvExprEval::evaluateCondition(*chain, rule.condition);
        if (!holds.hasValue()) {
            evaluationError(holds.error());
            continue;
        }
        if (!holds.value())
            continue;
        QString location;
        // An empty rule location keeps the notice on the rule's own personality. A location whose
        // substitution fails is reported like a condition error.
        if (!rule.location.isEmpty()) {
            const KvResultOrError<QString> substituted =
                expressions::KvExprEval::substituteExpressions(*chain, rule.location);
            if (!substituted.hasValue()) {
                evaluationError(substituted.error());
                continue;
            }
            location = substituted.value();
        }
        notices.push_back(ruleNotice(personality, rule, location, *chain));
    }
    return notices;
}

KvDesignNotice KvDesignDeviceValidator::ruleNotice(KvPersonality *personality,
                                                   const personalities::KvPersonalityDrc &rule,
                                                   const QString &location,
                                                   expressions::IKvExprContext &chain)
{
    const KvPersonality *ownerPersonality = personality;
    if (!location.isEmpty()) {
        // A location with no personality leaves the owner null, and the notice is then placed on
        // the bare location below.
        ownerPersonality = m_evaluator->personalitiesByLocation().value(location, nullptr);
    }
    std::vector<QString> owner;
    QString ownerDisplay;
    if (!ownerPersonality) {
        owner = locationOwnerPath(deviceId(), location);
        ownerDisplay = personalities::formatOwnerDisplay(mpn(), displayNameOf(location), QString());
    } else if (rule.paramId.isEmpty()) {
        owner = personalityOwnerPath(*ownerPersonality, deviceId());
        ownerDisplay =
            personalities::formatPersonalityOwnerDisplay(mpn(), *ownerPersonality, QString());
    } else {
        owner = personalityOwnerPath(*ownerPersonality, deviceId(), rule.paramId);
        const parameters::KvParam *param = ownerPersonality->param(rule.paramId);
        ownerDisplay = param
            ? personalities::formatPersonalityItemOwnerDisplay(mpn(), *ownerPersonality, param)
            : personalities::formatPersonalityOwnerDisplay(mpn(), *ownerPersonality, rule.paramId);
    }
    // Fix-ups are built even when the text substitution below fails, so they are kept in both
    // outcomes.
    std::vector<KvFixupSpec> fixups = ruleFixups(personality, rule.fixIts, chain);
    const KvResultOrError<QString> text =
        expressions::KvExprEval::substituteExpressions(chain, rule.text);
    if (text.hasValue())
        return KvDesignNotice(owner, ownerDisplay, rule.severity, text.value(), std::move(fixups));
    // When the message cannot be built, the evaluation error is shown instead, always at severity
    // 0.
    return KvDesignNotice(owner, ownerDisplay, 0, text.error().message(), std::move(fixups));
}

std::vector<KvFixupSpec>
KvDesignDeviceValidator::ruleFixups(KvPersonality *personality,
                                    const std::vector<personalities::KvPersonalityFixIt> &fixIts,
                                    expressions::IKvExprContext &chain)
{
    std::vector<KvFixupSpec> fixups;
    for (const personalities::KvPersonalityFixIt &fixIt : fixIts) {
        const KvResultOrError<bool> valid =
            expressions::KvExprEval::evaluateCondition(chain, fixIt.valid);
        // A fix-it whose condition is false or fails, or whose target or value fails to
        // substitute, is dropped without a notice.
        if (!valid.hasValue() || !valid.value())
            continue;
        const KvResultOrError<QString> target =
            expressions::KvExprEval::substituteExpressions(chain, fixIt.target);
        const KvResultOrError<QString> value =
            expressions::KvExprEval::substituteExpressions(chain, fixIt.value);
        if (!target.hasValue() || !value.hasValue())
            continue;
        // Action 0 enables a block. A non-empty value names the template key to enable. An empty
        // value offers one fix-up per newest template available at the target.
        if (fixIt.action == 0) {
            const QString display = displayNameOf(target.value());
            const QString description = QObject::tr("Enable %1").arg(display);
            if (!value.value().isEmpty()) {
                fixups.push_back(makeEnableBlockFixup(deviceId(), target.value(), display,
                                                      value.value(), description));
                continue;
            }
            std::vector<const personalities::KvPersonalityTemplateData *> templates;
            try {
                // A target that does not parse as a chip location drops this fix-it.
                templates = newestTemplatesAt(m_deviceContext, target.value());
            } catch (const fitter::fitlib::KvFitChipLocationParseException &) {
                continue;
            }
            for (const personalities::KvPersonalityTemplateData *candidate : templates)
                fixups.push_back(makeEnableBlockFixup(deviceId(), target.value(), display,
                                                      candidate->key(), description));
        } else if (fixIt.action == 1) {
            const parameters::KvParam *param = personality->param(target.value());
            if (!param)
                continue;
            fixups.push_back(makeSetParamFixup(
                deviceId(), personality->location(), displayNameOf(personality->location()),
                target.value(), value.value(), param->displayName(),
                QObject::tr("Set %1 to %2").arg(param->displayName(), value.value())));
        }
    }
    return fixups;
}

std::unique_ptr<IKvDesignValidator>
makeDeviceValidator(config_hw::KvDeviceDesignData *deviceContext,
                    personalities::IKvPersonalityEvaluator *evaluator)
{
    // Returns the validator through its interface; the caller owns it.
    return std::make_unique<KvDesignDeviceValidator>(deviceContext, evaluator);
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
