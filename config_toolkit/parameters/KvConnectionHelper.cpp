/*
 * Builds and filters the option lists offered to connection parameters.
 * buildConstraintsFromLocations turns the constraint templates into constraint objects for given
 * port locations and collects each template's target location pattern. Those patterns, together
 * with an optional require-preferred switch, decide in unsupportedKeys which options
 * hideUnsupported hides and which selections checkSupported rejects. Option lists are built from
 * the candidates once per withUsage flag and cached until clearOptionCache. After the candidates,
 * the usage or the patterns change, the cache must be cleared, or stale lists are returned.
 */
#include "KvConnectionHelper.h"

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

namespace orvo {
namespace config_toolkit {
namespace parameters {

using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipLocationParseException;

namespace {

QString tr(const char *text) { return QCoreApplication::translate("", text); }

// A parse failure is reported as false, with the exception text written to message when one is
// given, instead of letting KvFitChipLocationParseException escape.
bool parseLocation(const QString &text, KvFitChipLocation *location, QString *message = nullptr)
{
    try {
        *location = KvFitChipLocation::fromString(text);
        return true;
    } catch (const KvFitChipLocationParseException &e) {
        if (message)
            *message = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace

KvConnectionHelper::KvConnectionHelper(
    std::function<bool()> requirePreferred,
    const std::vector<validation::KvConstraintTemplate> *constraintTemplates)
    : m_requirePreferred(std::move(requirePreferred)), m_constraintTemplates(constraintTemplates)
{ }

KvError KvConnectionHelper::clearOptionCache()
{
    m_optionCache.clear();
    return KvError::success();
}

KvError KvConnectionHelper::buildConstraintsFromLocations(const QString &deviceId,
                                                          const QString &locations,
                                                          const KvExprCallback &callback)
{
    // Both lists are cleared first, so each call replaces the earlier constraints and patterns.
    // With no templates, the helper is left with none.
    m_constraints.clear();
    m_targetPatterns.clear();
    if (!m_constraintTemplates)
        return KvError::success();
    // Location texts are separated by ';' with empty pieces dropped, so "a;;b" gives two texts.
    const QStringList texts = locations.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const validation::KvConstraintTemplate &constraintTemplate : *m_constraintTemplates) {
        for (const QString &text : texts) {
            KvFitChipLocation location;
            QString message;
            // An unparsable location is logged and skipped, and the call still returns success.
            if (!parseLocation(text, &location, &message)) {
                qDebug().noquote()
                    << QStringLiteral("Unable to parse constraint location: ") + message;
                continue;
            }
            // The constraints are about the block the port belongs to.
            for (std::unique_ptr<validation::KvConstraintBase> &constraint :
                 constraintTemplate.instantiate(deviceId, location.parent().text(), callback)) {
                m_constraints.push_back(std::move(constraint));
            }
        }
        // Each template adds at most one target pattern, stored with its constraint type as an
        // int, however many locations parsed.
        if (auto target = constraintTemplate.targetLocationPattern(callback))
            m_targetPatterns.push_back({ int(target->first), std::move(target->second) });
    }
    return KvError::success();
}

std::vector<std::shared_ptr<validation::KvConstraintBase>> KvConnectionHelper::constraints() const
{
    // Copies the shared pointers, so callers share the same constraint objects as the helper.
    return m_constraints;
}

KvParamOptions KvConnectionHelper::buildOptions(const IKvPersonalityDesignContext &context,
                                                const KvConnectionCandidateSet &candidates,
                                                bool withUsage) const
{
    KvParamOptions options;
    for (const KvConnectionCandidate &candidate : candidates) {
        QString shown = candidate.displayName;
        KvFitChipLocation location;
        // A candidate whose location does not parse keeps its plain display name, with no aliases
        // or usage mark.
        if (parseLocation(candidate.location, &location)) {
            const KvFitChipLocation block = location.parent();
            // Aliases are looked up for the block that owns the port. For example, two aliases
            // turn "P" into "P (a1, a2)".
            const QStringList aliases = context.aliasesOf(block);
            if (!aliases.isEmpty())
                shown += tr(" (%1)").arg(aliases.join(tr(", ")));
            if (withUsage) {
                // No connections adds [ENABLED], but only when a personality sits on the block.
                // One connection adds [USED], and two or more add [SHARED].
                const int connections = context.connectionsOf(location).size();
                if (connections == 0) {
                    if (context.hasPersonalityAt(block))
                        shown += QStringLiteral(" [ENABLED]");
                } else if (connections == 1) {
                    shown += QStringLiteral(" [USED]");
                } else {
                    shown += QStringLiteral(" [SHARED]");
                }
            }
        }
        KvParamOption option;
        option.value = candidate.location;
        option.nameText = shown;
        option.displayName = shown;
        option.visibleText = QStringLiteral("true");
        option.visible = true;
        option.guidance = candidate.state;
        options.add(option);
    }
    return options;
}

const KvParamOptions &KvConnectionHelper::cachedOptions(const IKvPersonalityDesignContext &context,
                                                        const KvConnectionCandidateSet &candidates,
                                                        bool withUsage)
{
    // The cache is keyed only by withUsage. A later call with other candidates or another context
    // therefore returns the list built first.
    const auto cached = m_optionCache.find(withUsage);
    if (cached != m_optionCache.end())
        return cached->second;
    KvParamOptions &stored = m_optionCache[withUsage];
    stored = buildOptions(context, candidates, withUsage);
    // Hiding is applied before the list is returned, so the cached list already carries the
    // pattern and preference filtering.
    hideUnsupported(stored);
    return stored;
}

KvParamOptions KvConnectionHelper::optionsFor(const IKvPersonalityDesignContext &context,
                                              const KvConnectionCandidateSet &candidates,
                                              bool withUsage, const QStringList &current)
{
    // The cached list is copied here, so the entries appended below never reach the cache.
    KvParamOptions options = cachedOptions(context, candidates, withUsage);
    // Current values missing from the list are appended hidden with guidance 3, so an existing
    // selection still has an option even when it is no longer offered.
    for (const QString &text : current) {
        if (options.find(text))
            continue;
        KvParamOption option;
        option.value = text;
        option.nameText = context.pinDisplayNameOf(text);
        option.displayName = option.nameText;
        option.visibleText = QStringLiteral("false");
        option.visible = false;
        option.guidance = 3;
        options.add(option);
    }
    return options;
}

std::vector<QString> KvConnectionHelper::unsupportedKeys(const KvParamOptions &options) const
{
    std::vector<QString> keys;
    // When the require-preferred switch is set and returns true, every option whose guidance is
    // not 0 counts as unsupported.
    if (m_requirePreferred && m_requirePreferred()) {
        for (const QString &value : options.order) {
            const KvParamOption *option = options.find(value);
            if (option && option->guidance != 0)
                keys.push_back(value);
        }
    }
    if (m_targetPatterns.empty())
        return keys;
    // The first pattern's type decides how all of them are read.
    const KvTargetPattern &first = m_targetPatterns.front();
    for (const QString &value : options.order) {
        bool ruledOut = false;
        switch (first.type) {
        // REQUIRE rules out values not matching the first pattern, and DENY rules out values
        // matching it; both ignore later patterns. ACCEPT rules out values matching none of the
        // patterns, so with patterns A and B a value matching only B is kept.
        case int(validation::KvConstraintType::REQUIRE):
            ruledOut = !first.pattern.match(value).hasMatch();
            break;
        case int(validation::KvConstraintType::DENY):
            ruledOut = first.pattern.match(value).hasMatch();
            break;
        case int(validation::KvConstraintType::ACCEPT):
            ruledOut = std::none_of(m_targetPatterns.begin(), m_targetPatterns.end(),
                                    [&value](const KvTargetPattern &target) {
                                        return target.pattern.match(value).hasMatch();
                                    });
            break;
        default:
            break;
        }
        if (ruledOut)
            keys.push_back(value);
    }
    return keys;
}

void KvConnectionHelper::hideUnsupported(KvParamOptions &options) const
{
    // An unsupported entry stays in the table but is replaced by a hidden copy that keeps only its
    // display name and guidance.
    for (const QString &value : unsupportedKeys(options)) {
        const auto found = options.table.find(value);
        if (found == options.table.end())
            continue;
        KvParamOption hidden;
        hidden.value = value;
        hidden.nameText = found->second.displayName;
        hidden.displayName = found->second.displayName;
        hidden.visibleText = QStringLiteral("false");
        hidden.visible = false;
        hidden.guidance = found->second.guidance;
        found->second = hidden;
    }
}

KvError KvConnectionHelper::checkSupported(const KvParamOptions &options,
                                           const QStringList &selected) const
{
    // Only selected values present in the options are checked, so a selected value missing from
    // the list is never reported.
    KvParamOptions chosen;
    for (const QString &text : selected) {
        if (const KvParamOption *option = options.find(text))
            chosen.add(*option);
    }
    const std::vector<QString> unsupported = unsupportedKeys(chosen);
    if (unsupported.empty())
        return KvError::success();
    QStringList names;
    // Each unsupported value is named by its display text taken from the full option list, not
    // from the reduced one.
    for (const QString &value : unsupported)
        names << optionDisplayText(value, options);
    return KvError(-1,
                   tr("The current personality does not support the following connection(s) : %1")
                       .arg(names.join(tr(", "))));
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
