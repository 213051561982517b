/*
 * Evaluates one device's personalities and turns parameter failures and value problems into design
 * notices. Each personality gets an own context chain, built on first use and cached by address
 * together with the contexts it owns, plus an optional design-wide chain that puts the global
 * context in front of it. Building the own chain also registers the personality with the device's
 * exposed-members context and records it in the location table. Notices, parameter results and
 * chains stay cached until markDirty clears the first two or forgetPersonality drops all three for
 * one personality.
 */
#include "KvPersonalityExprEval.h"

#include "KvExprContextExternalTool.h"
#include "KvExprContextPersonality.h"
#include "KvExprContextPersonalityGloballyExposedMembers.h"
#include "config_toolkit/devicecontexts/KvExprContextFitter.h"
#include "config_toolkit/devicecontexts/KvExprContextIpBlock.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvResourceCategory.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"
#include "config_toolkit/expressions/KvExprContextMath.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QCoreApplication>
#include <QSet>

#include <map>

namespace orvo {
namespace config_toolkit {
namespace personalities {

using config_hw::KvParamEvaluationResultObj;
using expressions::IKvExprContext;
using expressions::KvExprContextChain;
using expressions::KvExprItem;
using fitter::fitlib::KvChipElementSpec;

namespace {

// Every element below the given one, children before their parent.
void personalityExprEvalCollectLocations(const KvChipElementSpec &element, QSet<QString> &texts)
{
    // The recursion runs before the insert, so a child's descendants go in before the child, and
    // only children are ever inserted, never the element passed in.
    for (const auto &child : element.children) {
        personalityExprEvalCollectLocations(*child, texts);
        texts.insert(child->location.text());
    }
}

} // namespace

QSet<QString> KvPersonalityExprEval::collectResourceLocations(
    const fitter::fitlib::KvResourceHierarchy *hierarchy)
{
    QSet<QString> texts;
    // A null hierarchy yields an empty set, so the exposed-members context then knows no
    // locations.
    if (hierarchy)
        personalityExprEvalCollectLocations(hierarchy->root(), texts);
    return texts;
}

KvError
KvPersonalityExprEval::joinIssueMessages(const std::vector<parameters::KvParamValueError> &issues)
{
    if (issues.empty())
        return KvError::success();
    QString message;
    for (const parameters::KvParamValueError &issue : issues)
        message += issue.error.message() + QLatin1Char('\n');
    // For two issues with messages "A" and "B" the text becomes "A\nB\n" and trimming leaves
    // "A\nB" with code -1.
    return KvError(-1, message.trimmed());
}

KvPersonalityExprEval::KvPersonalityExprEval(
    const fitter::fitlib::KvResourceHierarchy *hierarchy, const devicedb::KvDcDevice *device,
    QString deviceId, QString mpn, config_hw::KvToolkitServices *services,
    const IpBlockTable *ipBlocks, QFileInfo designFile,
    projmgmt::KvDesignFileElementPersonalities *personalities,
    config_hw::eval::KvExprContextPersonalityGloballyExposedMembers *global)
    : m_hierarchy(hierarchy), m_device(device), m_deviceId(std::move(deviceId)),
      m_mpn(std::move(mpn)), m_services(services), m_personalities(personalities),
      m_sorter(hierarchy), m_ipBlocks(ipBlocks), m_designFile(std::move(designFile)),
      m_mpnContext(std::make_unique<config_hw::eval::KvExprContextMpnCharacteristics>(
          m_deviceId, m_mpn, device)),
      m_exposedMembers(std::make_unique<config_hw::eval::KvExprContextPersonalityExposedMembers>(
          collectResourceLocations(hierarchy), personalities, m_deviceId)),
      m_globalContext(global)
{
    // The global context drops this device's context by itself when it is
    // destroyed with the evaluator, so it never asks a device that is gone.
    if (m_globalContext)
        m_globalContext->addDeviceContext(m_exposedMembers.get());
}

KvPersonalityExprEval::~KvPersonalityExprEval() = default;

// Each call walks the whole device again, but evaluatePersonality reuses the notices kept per
// personality, so only personalities cleared since the last call are evaluated anew.
std::vector<KvDesignNotice> KvPersonalityExprEval::notices() { return evaluateAll(); }

projmgmt::KvDesignFileElementPersonalities *KvPersonalityExprEval::designPersonalities()
{
    return m_personalities;
}

std::vector<KvDesignNotice> KvPersonalityExprEval::evaluateAll()
{
    std::vector<KvDesignNotice> all;
    // Without a device record or a personalities section there is nothing to walk and no notices.
    if (!m_device || !m_personalities)
        return all;
    QList<devicedb::KvResourceCategory> categories;
    devicedb::collectResourceCategories(categories, *m_device);
    for (const devicedb::KvResourceCategory &category :
         devicedb::categoriesInEvaluationOrder(categories)) {
        std::vector<KvPersonality *> onCategory =
            m_personalities->personalitiesForResource(*m_device, category);
        // Categories come in evaluation order, and within one category the sorter orders the
        // personalities; this order decides which parameter results already exist when a later
        // personality's expressions read them.
        m_sorter.sort(onCategory);
        for (KvPersonality *personality : onCategory) {
            // A personality whose location is absent from the hierarchy, or every personality when
            // there is no hierarchy, is skipped and produces no notices.
            if (!m_hierarchy || !m_hierarchy->findNode(personality->chipLocation()))
                continue;
            const std::vector<KvDesignNotice> &own = evaluatePersonality(personality);
            all.insert(all.end(), own.begin(), own.end());
        }
    }
    return all;
}

KvPersonality *KvPersonalityExprEval::personalityAt(const QString &location)
{
    // The index is built lazily on the first lookup after it was emptied; when several
    // personalities share a location text the first one visited keeps it.
    if (m_locationIndex.isEmpty() && m_personalities) {
        m_personalities->forEachPersonality([this](KvPersonality *personality) {
            const QString text = personality->chipLocation().text();
            if (!m_locationIndex.contains(text))
                m_locationIndex.insert(text, personality);
            return true;
        });
    }
    // An unknown location gives null.
    return m_locationIndex.value(location, nullptr);
}

const IKvPersonalityEvaluator::PersonalityTable &KvPersonalityExprEval::personalitiesByLocation()
{
    // The table only holds personalities whose own chain has been built, so it fills as evaluation
    // proceeds.
    return m_chainedPersonalities;
}

IKvExprContext *KvPersonalityExprEval::contextChain(const KvPersonality *personality, bool ownOnly)
{
    const auto found = m_chains.find(ChainKey(ownOnly, personality));
    if (found != m_chains.end())
        return found->second.chain.get();
    // An own chain is built, cached and returned by buildOwnChain, which also registers the
    // personality.
    if (ownOnly)
        return buildOwnChain(personality);

    // The design-wide chain reuses the cached own chain rather than building new contexts, so both
    // chains share one set of per-personality contexts.
    IKvExprContext *own = contextChain(personality, true);
    std::vector<IKvExprContext *> members;
    if (m_globalContext)
        members.push_back(m_globalContext);
    members.push_back(own);
    // The entry is taken only after the recursive call above, which has already inserted the own
    // chain under the other key.
    ChainEntry &entry = m_chains[ChainKey(false, personality)];
    entry.chain = std::make_unique<KvExprContextChain>(std::move(members));
    return entry.chain.get();
}

IKvExprContext *KvPersonalityExprEval::buildOwnChain(const KvPersonality *personality)
{
    const QString location = personality->chipLocation().text();
    // The first personality chained at a location keeps the entry; forgetPersonality removes it
    // again.
    if (!m_chainedPersonalities.contains(location))
        m_chainedPersonalities.insert(location, personality);

    ChainEntry entry;
    if (m_ipBlocks) {
        // An IP block context joins the chain only when the table holds an instance under exactly
        // this location text.
        const auto ipBlock = m_ipBlocks->constFind(location);
        if (ipBlock != m_ipBlocks->constEnd())
            entry.contexts.push_back(
                std::make_unique<config_hw::eval::KvExprContextIpBlock>(ipBlock.value()));
    }
    // The resolver reads m_paramResults when called, so contexts see the results stored so far
    // during evaluatePersonality, and state 0 for parameters not yet evaluated.
    auto resolver = [this, personality](const parameters::KvParam *parameter) {
        return lookupParameterResult(personality, parameter);
    };
    entry.contexts.push_back(std::make_unique<config_hw::eval::KvExprContextPersonality>(
        personality->chipLocation(), personality->params(),
        [personality]() { return personality->identifierName(); }, resolver));
    const KvPersonalityTemplateData *personalityTemplate = personality->personalityTemplate();
    // Watched by the personality: its registration goes with it even when
    // nobody forgets it here first.
    m_exposedMembers->registerPersonality(location, &personality->params(),
                                          &personalityTemplate->exposedMembers(), resolver,
                                          personality);
    // External tools are given the design file and the directory of the personality's template
    // file.
    entry.contexts.push_back(std::make_unique<config_hw::eval::KvExprContextExternalTool>(
        m_designFile, personalityTemplate->file().absoluteDir(), m_services));
    entry.contexts.push_back(std::make_unique<expressions::KvExprContextMath>());
    entry.contexts.push_back(std::make_unique<expressions::KvExprContextFormatting>());
    entry.contexts.push_back(std::make_unique<config_hw::eval::KvExprContextFitter>());

    std::vector<IKvExprContext *> members;
    // Two extra slots hold the evaluator-owned MPN and exposed-members contexts, which come last
    // so the personality's own contexts answer first.
    members.reserve(entry.contexts.size() + 2);
    for (const auto &context : entry.contexts)
        members.push_back(context.get());
    members.push_back(m_mpnContext.get());
    members.push_back(m_exposedMembers.get());
    entry.chain = std::make_unique<KvExprContextChain>(std::move(members));

    // Any existing own-chain entry for this personality is replaced, releasing the contexts it
    // owned.
    ChainEntry &stored = m_chains[ChainKey(true, personality)];
    stored = std::move(entry);
    return stored.chain.get();
}

void KvPersonalityExprEval::markDirty()
{
    // Chains survive a markDirty; only notices and parameter results are dropped, and the location
    // index is rebuilt on its next use.
    clearEvaluationCaches();
    m_locationIndex.clear();
    emit markedDirty();
}

void KvPersonalityExprEval::personalityModified(const KvPersonality *personality, bool forget)
{
    // Only a forget removes the personality from every table and announces the change; either way
    // everything cached is then marked dirty.
    if (forget) {
        forgetPersonality(personality);
        emit personalityChanged(personality);
    }
    markDirty();
}

void KvPersonalityExprEval::clearEvaluationCaches()
{
    m_notices.clear();
    m_paramResults.clear();
}

// The personality may already be gone: it is used as a key only, and its
// location texts are found through the tables that hold it.
void KvPersonalityExprEval::forgetPersonality(const KvPersonality *personality)
{
    m_notices.erase(personality);
    m_chains.erase(ChainKey(false, personality));
    m_chains.erase(ChainKey(true, personality));
    m_paramResults.erase(personality);
    // The whole table is scanned because the location text cannot be read from a personality that
    // may already be deleted; each match is also unregistered from the exposed-members context
    // under its key.
    for (auto it = m_chainedPersonalities.begin(); it != m_chainedPersonalities.end();) {
        if (it.value() == personality) {
            m_exposedMembers->unregisterPersonality(it.key());
            it = m_chainedPersonalities.erase(it);
        } else {
            ++it;
        }
    }
    // A forgotten personality is about to be deleted: the index must not
    // hand it out until the next markDirty empties it.
    for (auto it = m_locationIndex.begin(); it != m_locationIndex.end();) {
        if (it.value() == personality)
            it = m_locationIndex.erase(it);
        else
            ++it;
    }
}

const std::vector<KvDesignNotice> &
KvPersonalityExprEval::evaluatePersonality(KvPersonality *personality)
{
    // A kept entry, even an empty vector, means the personality was already evaluated since the
    // last clearing.
    const auto kept = m_notices.find(personality);
    if (kept != m_notices.end())
        return kept->second;
    // Both entries are created before any parameter is evaluated, so resolver lookups during this
    // run find the results map as it grows.
    std::vector<KvDesignNotice> &notices = m_notices[personality];
    ParamResults &results = m_paramResults[personality];
    // Evaluation always uses the own chain, which builds it and registers the personality on first
    // use.
    IKvExprContext *chain = contextChain(personality, true);

    // One personality's texts repeat (shared conditions, option names): each
    // distinct (text, kind) is evaluated once per evaluation. A failed answer
    // is not kept: it may be the ordering error of a parameter asked too
    // early, and a later parameter asking the same text, after the one it
    // names has been evaluated, must get the real answer.
    std::map<std::pair<QString, int>, KvExprItem> memo;
    const parameters::KvExprCallback callback = [&memo, chain](const QString &text,
                                                               expressions::KvExprKind kind) {
        const std::pair<QString, int> key(text, static_cast<int>(kind));
        const auto found = memo.find(key);
        if (found != memo.end())
            return found->second;
        KvExprItem item = expressions::KvExprEval::evaluateAs(*chain, text, kind);
        // With parameters A then B, if A's text asks for B before B is evaluated and fails, that
        // failure is not memoised, so B's later identical text is evaluated again.
        if (!item.isError())
            memo.emplace(key, item);
        return item;
    };

    // Parameters are evaluated in the personality's own order; results are stored as each
    // finishes, so later parameters can read earlier ones through the resolver.
    for (parameters::KvParam *parameter : personality->orderedParams()) {
        const KvError failure = parameter->evaluate(callback);
        if (failure.isError()) {
            // A failed evaluation stores state 2, yields one notice under the parameter's id with
            // no fixups, and skips the value checks.
            results.emplace(parameter, KvParamEvaluationResultObj(failure));
            notices.push_back(
                makeParameterNotice(*personality, *parameter, failure, parameter->id(), {}));
            continue;
        }
        const std::vector<parameters::KvParamValueError> issues = parameter->valueErrors();
        // Value problems are stored joined into one result (state 1 when there are none, 2
        // otherwise) but each becomes its own notice with its reference and suggestions.
        results.emplace(parameter, KvParamEvaluationResultObj(joinIssueMessages(issues)));
        for (const parameters::KvParamValueError &issue : issues)
            notices.push_back(makeParameterNotice(*personality, *parameter, issue.error,
                                                  issue.reference, issue.details));
    }
    return notices;
}

KvParamEvaluationResultObj
KvPersonalityExprEval::lookupParameterResult(const KvPersonality *personality,
                                             const parameters::KvParam *parameter) const
{
    // A personality or parameter with no stored result gives the default: state 0 with success.
    const auto found = m_paramResults.find(personality);
    if (found == m_paramResults.end())
        return KvParamEvaluationResultObj();
    const auto result = found->second.find(parameter);
    if (result == found->second.end())
        return KvParamEvaluationResultObj();
    return result->second;
}

KvDesignNotice KvPersonalityExprEval::makeParameterNotice(
    const KvPersonality &personality, const parameters::KvParam &parameter, const KvError &error,
    const QString &paramId, const std::vector<std::pair<QString, QString>> &suggestions) const
{
    // The notice path is the personality's owner path for this device with the parameter id
    // appended.
    const QStringList path = personality.ownerPath(m_deviceId) << paramId;
    std::vector<validation::KvFixupSpec> fixups;
    fixups.reserve(suggestions.size());
    for (const auto &suggestion : suggestions) {
        // Each suggestion becomes one set-parameter fixup: its first text is the value set, its
        // second the text shown in the description.
        fixups.push_back(validation::makeSetParamFixup(
            m_deviceId, personality.location(), personality.displayName(), parameter.id(),
            suggestion.first, parameter.displayName(),
            QCoreApplication::translate("KvPersonalityExprEval", "Set parameter value to '%1'")
                .arg(suggestion.second)));
    }
    return KvDesignNotice(std::vector<QString>(path.begin(), path.end()),
                          formatPersonalityItemOwnerDisplay(m_mpn, personality, &parameter), 0,
                          error.message(), std::move(fixups));
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
