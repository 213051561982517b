/*
 * Builds a multiplexer parameter from its template and derives what its arms share. The
 * constructor makes one KvParamMuxArm per arm record, lets each queue its evaluations and forwards
 * its modified signal, then queues the requirePreferred flag and the option cache reset.
 * armOptions intersects the candidates of the common ports, and valueErrors and
 * applySingleMuxArmChoice read each arm's list against that table.
 */
#include "KvParamMux.h"
#include "KvParamTemplateMux.h"

#include "config_toolkit/KvGeneratorUtils.h"

#include <algorithm>
#include <iterator>

namespace orvo {
namespace config_toolkit {
namespace parameters {

using fitter::fitlib::KvFitChipLocation;

KvParamMux::KvParamMux(const KvParamTemplateMux &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent), m_template(&paramTemplate)
{
    // The helper gets a callable rather than the flag's value, so it sees m_requirePreferred as
    // later evaluations set it.
    m_connections = std::make_unique<KvConnectionHelper>([this] { return m_requirePreferred; },
                                                         &paramTemplate.constraints());
    const std::vector<KvParamMuxArmTemplate> &records = paramTemplate.arms();
    m_arms.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        // The index i is how the arm names itself to the design context and in its reference, so
        // arm i must stay at position i.
        m_arms.push_back(std::make_unique<KvParamMuxArm>(*this, records[i], int(i)));
        m_arms.back()->queueEvaluations();
        connect(m_arms.back().get(), &KvParamMuxArm::modified, this, &KvParamMux::armModified);
    }
    if (hasExpressionMark(paramTemplate.requirePreferred()))
        addEvaluation(flagEvaluation(paramTemplate.requirePreferred(), &m_requirePreferred), false);
    else
        m_requirePreferred = stringToBool(paramTemplate.requirePreferred());
    // Every pass offers the ports afresh: the design may have changed since.
    addEvaluation([this](const KvExprCallback &) { return m_connections->clearOptionCache(); },
                  true);
}

KvParamMux::~KvParamMux()
{
    // The helper first (its preferred-only callable reads this mux), then the
    // arms in list order, which a vector's own destruction does not promise.
    m_connections.reset();
    for (std::unique_ptr<KvParamMuxArm> &arm : m_arms)
        arm.reset();
}

QString KvParamMux::value() const { return QString(); }

std::vector<std::shared_ptr<validation::KvConstraintBase>> KvParamMux::constraints() const
{
    return m_connections->constraints();
}

KvError KvParamMux::setValue(const QString &)
{
    return KvError(-1, QStringLiteral("Invalid function"));
}

KvError KvParamMux::setValueChecked(const QString &)
{
    return KvError(-1, QStringLiteral("Invalid function"));
}

const KvParamTemplateMux &KvParamMux::paramTemplate() const { return *m_template; }

KvParamOptions KvParamMux::armOptions(bool withUsage) const
{
    const IKvPersonalityDesignContext &context = *designContext();
    // The ports every common port can reach. An entry is kept only when the
    // same port, of the same state and display name, is a candidate of the
    // next common port too. A common port that reaches nothing is passed
    // over: the next one's candidates are taken as they are.
    KvConnectionCandidateSet shared;
    for (const QString &port : m_template->ports()) {
        const KvConnectionCandidateSet &candidates =
            context.connectionOptions(port, m_template->allowedIp()).candidates;
        if (shared.empty()) {
            shared = candidates;
            continue;
        }
        KvConnectionCandidateSet kept;
        // set_intersection walks both sets in KvConnectionCandidateLess order, so they must be
        // sorted by that comparator. Trace: P1 reaching {X, Y} and P2 reaching {Y, Z} give {Y}; a
        // P3 reaching nothing empties it, and a P4 reaching {W} then restarts it as {W}.
        std::set_intersection(shared.begin(), shared.end(), candidates.begin(), candidates.end(),
                              std::inserter(kept, kept.end()), KvConnectionCandidateLess());
        shared = std::move(kept);
    }
    // The connections of all arms, empty entries dropped, so optionsFor can take the connected
    // ports into account.
    QStringList current;
    for (const std::unique_ptr<KvParamMuxArm> &arm : m_arms)
        current << arm->value().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return m_connections->optionsFor(context, shared, withUsage, current);
}

std::vector<KvParamValueError> KvParamMux::valueErrors() const
{
    const KvParamOptions options = armOptions(false);
    std::vector<KvParamValueError> problems;
    for (const std::unique_ptr<KvParamMuxArm> &arm : m_arms) {
        const QString reference = arm->reference();
        const QStringList items = arm->value().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // An empty arm that must be connected yields one problem and its items are not checked; an
        // empty arm that may be empty yields none.
        if (items.isEmpty() && !arm->canBeEmpty()) {
            problems.push_back(
                { KvError(
                      -1,
                      tr("The connection list for signal \"%1\" can't be empty").arg(arm->name())),
                  reference,
                  {} });
            continue;
        }
        for (const QString &item : items) {
            const KvParamOption *option = options.find(item);
            if (option && option->visible)
                continue;
            // A hidden or unknown item is checked alone; when checkSupported finds nothing wrong,
            // the generic message stands in, so each such item gives exactly one problem.
            KvError problem = m_connections->checkSupported(options, QStringList { item });
            if (problem.code == 0)
                problem = KvError(-1,
                                  tr("The connection \"%1\" for signal \"%2\" is missing or "
                                     "invalid")
                                      .arg(item, arm->name()));
            problems.push_back({ problem, reference, {} });
        }
    }
    return problems;
}

KvFitChipLocationSet KvParamMux::possibleConnections() const
{
    KvFitChipLocationSet locations;
    for (const QString &port : m_template->ports()) {
        const KvResultOrError<KvFitChipLocation> resolved = designContext()->resolveLocation(port);
        // Ports that fail to resolve are left out without an error; the set merges ports that
        // resolve to the same location.
        if (resolved.error().code == 0)
            locations.insert(resolved.value());
    }
    return locations;
}

void KvParamMux::armModified() { emit modified(); }

bool applySingleMuxArmChoice(KvParamMux &mux)
{
    for (const std::unique_ptr<KvParamMuxArm> &arm : mux.arms()) {
        if (arm->canBeEmpty())
            continue;
        const KvParamOption *single = nullptr;
        int visible = 0;
        const std::vector<KvParamOption> options = arm->options();
        for (const KvParamOption &option : options) {
            // visible++ == 0 is true only for the first visible option, so single points at it
            // while visible counts them all; single points into the local copy, which outlives the
            // setValue call.
            if (option.visible && visible++ == 0)
                single = &option;
        }
        // The first arm with exactly one visible option decides the result, even when its setValue
        // fails; arms with none or several are passed over. Example: arm 0 offering A and B is
        // skipped, and arm 1 offering only C is set to C.
        if (visible == 1)
            return arm->setValue(single->value).code == 0;
    }
    return false;
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
