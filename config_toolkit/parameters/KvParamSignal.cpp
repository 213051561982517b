/*
 * Serves a signal parameter whose value is the design context's connection list for the signal's
 * id, joined by ";". Options come from the connection helper over the signal's candidates, given
 * the current connections. setValue writes the list back and notifies. validateValue checks, in
 * order, the allowed empty case, the single-port rule, support by the plain options, and then the
 * base choice rules.
 */
#include "KvParamSignal.h"
#include "KvParamTemplateSignal.h"

#include "config_toolkit/KvGeneratorUtils.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

using fitter::fitlib::KvFitChipLocation;

namespace {

QStringList splitKeepingEmpty(const QString &text)
{
    // Empty parts are kept, unlike the mux arm's split: "A;;B" gives A, an empty item and B, and
    // setValue stores that list as it is.
    return text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

} // namespace

KvParamSignal::KvParamSignal(const KvParamTemplateSignal &paramTemplate, QObject *parent)
    : KvParamChoice(paramTemplate, parent), m_template(&paramTemplate)
{
    // As in the mux, the helper reads the flag through a callable at each use.
    m_connections = std::make_unique<KvConnectionHelper>([this] { return m_requirePreferred; },
                                                         &paramTemplate.constraints());

    // The flag texts are read from the template at every pass; an ERROR
    // leaves the flag as it was and ends the pass.
    if (hasExpressionMark(paramTemplate.canBeEmpty()))
        addEvaluation(flagEvaluation(paramTemplate.canBeEmpty(), &m_canBeEmpty), false);
    else
        m_canBeEmpty = stringToBool(paramTemplate.canBeEmpty());
    if (hasExpressionMark(paramTemplate.requirePreferred()))
        addEvaluation(flagEvaluation(paramTemplate.requirePreferred(), &m_requirePreferred), false);
    else
        m_requirePreferred = stringToBool(paramTemplate.requirePreferred());

    // The constraints follow the connections the pass starts with, so they
    // are rebuilt before anything else reads them.
    if (!paramTemplate.constraints().empty()) {
        // The build uses the device id and value() at the time of the pass, that is, the
        // connections stored in the design then; it is queued only when the template has
        // constraints.
        addEvaluation(
            [this](const KvExprCallback &callback) {
                return m_connections->buildConstraintsFromLocations(designContext()->deviceId(),
                                                                    value(), callback);
            },
            true);
    }
    // Every pass offers the ports afresh: the design may have changed since.
    addEvaluation([this](const KvExprCallback &) { return m_connections->clearOptionCache(); },
                  true);
}

KvParamSignal::~KvParamSignal() = default;

const KvParamTemplateSignal &KvParamSignal::paramTemplate() const { return *m_template; }

KvResultOrError<KvFitChipLocation> KvParamSignal::signalLocation() const
{
    return designContext()->resolveLocation(id());
}

QStringList KvParamSignal::currentConnections() const
{
    // A port that does not resolve has the connections of the empty
    // location: the one stored list of an empty context, none in a design.
    const KvResultOrError<KvFitChipLocation> location = signalLocation();
    return designContext()->connectionsOf(location.error().code == 0 ? location.value()
                                                                     : KvFitChipLocation());
}

const KvConnectionOptions &KvParamSignal::connectionOptions() const
{
    return designContext()->connectionOptions(id(), m_template->allowedIp());
}

QString KvParamSignal::value() const { return currentConnections().join(QLatin1Char(';')); }

std::vector<std::shared_ptr<validation::KvConstraintBase>> KvParamSignal::constraints() const
{
    return m_connections->constraints();
}

KvError KvParamSignal::setValue(const QString &text)
{
    // An empty text would split into one empty item, so it is turned into the empty list instead.
    const QStringList requested = text.isEmpty() ? QStringList() : splitKeepingEmpty(text);
    // Positional: the same ports in another order are a change.
    if (requested == currentConnections())
        return KvError::success();
    // The comparison comes first, so setting the current list succeeds even on a read-only
    // parameter.
    if (!isEditable())
        return KvError(-1, tr("Parameter '%1' is readonly and cannot be modified").arg(id()));
    designContext()->setConnectionsOf(id(), requested);
    emit modified();
    designContext()->parameterChanged();
    return KvError::success();
}

KvError KvParamSignal::setValueChecked(const QString &text)
{
    const KvParamOptions offered = options();
    QStringList retained;
    for (const QString &item : splitKeepingEmpty(text)) {
        // find ignores visibility, so hidden options are kept; unknown items are dropped in place.
        // With options A and B, "A;Z;B" becomes "A;B".
        if (offered.find(item))
            retained << item;
    }
    return setValue(retained.join(QLatin1Char(';')));
}

KvParamOptions KvParamSignal::options() const
{
    return m_connections->optionsFor(*designContext(), connectionOptions().candidates, true,
                                     value().split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

bool KvParamSignal::isMultiSelect() const
{
    // Multiple ports need both the connection options and the base choice to allow them.
    return connectionOptions().multipleAllowed && KvParamChoice::isMultiSelect();
}

KvParamValueCheck KvParamSignal::validateValue(const QString &text) const
{
    KvParamValueCheck check;
    check.error = KvError::success();
    // An allowed empty value skips every other check, including the base choice's.
    if (m_canBeEmpty && text.isEmpty())
        return check;
    if (!isMultiSelect() && text.contains(QLatin1Char(';'))) {
        QStringList shown;
        // Every item is shown, empty ones included, but the details list only visible options.
        for (const QString &item : splitKeepingEmpty(text))
            shown << designContext()->pinDisplayNameOf(item);
        check.error = KvError(-1,
                              tr("Parameter '%1' can only be connected to a single port, but "
                                 "it is connected to: %2")
                                  .arg(displayName(), shown.join(tr(", "))));
        check.details = connectedOptionDetails(text);
        return check;
    }
    if (!text.isEmpty()) {
        // The support check uses the cached options without usage marks, and its failure is
        // returned before the base choice rules run.
        const KvParamOptions &plain =
            m_connections->cachedOptions(*designContext(), connectionOptions().candidates, false);
        const KvError supported = m_connections->checkSupported(plain, splitKeepingEmpty(text));
        if (supported.code != 0) {
            check.error = supported;
            return check;
        }
    }
    return KvParamChoice::validateValue(text);
}

KvError KvParamSignal::noValidValueError() const
{
    return KvError(-1,
                   tr("Signal '%1' requires a connection, but no connections are possible on "
                      "the currently selected device.")
                       .arg(displayName()));
}

std::vector<std::pair<QString, QString>>
KvParamSignal::connectedOptionDetails(const QString &value) const
{
    const KvParamOptions offered = options();
    std::vector<std::pair<QString, QString>> details;
    for (const QString &item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const KvParamOption *option = offered.find(item);
        // Hidden and unknown items are left out, as are empty ones through the split.
        if (option && option->visible)
            details.emplace_back(item, option->displayName);
    }
    return details;
}

bool KvParamSignal::autoConnectSingleOption()
{
    // Only an unconnected signal that must be connected is filled in.
    if (m_canBeEmpty || !value().isEmpty())
        return false;
    const KvParamOptions offered = options();
    const KvParamOption *single = nullptr;
    for (const QString &value : offered.order) {
        const KvParamOption *option = offered.find(value);
        if (!option || !option->visible)
            continue;
        // A second visible option ends the search: with visible options A and B nothing is set,
        // and with only A the signal is set to A.
        if (single)
            return false;
        single = option;
    }
    return single && setValue(single->value).code == 0;
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
