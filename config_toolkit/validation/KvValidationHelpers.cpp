#include "KvValidationHelpers.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/config_hw/KvDeviceDesignData.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/expressions/KvExprAst.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QDebug>
#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace validation {

namespace {

// A message that follows from another problem names an undefined
// identifier (with any name in its quotes) or starts as a failed parameter
// evaluation.
bool isFollowOnMessage(const QString &message)
{
    static const QRegularExpression pattern = [] {
        // The format with its name placeholder widened to any text; the
        // rest of the format matches literally.
        const QStringList parts =
            expressions::KvExprAstIdentifier::undefinedIdentifierFormat().split(
                QStringLiteral("%1"));
        QStringList escaped;
        for (const QString &part : parts)
            escaped << QRegularExpression::escape(part);
        return QRegularExpression(QStringLiteral("(%1)").arg(escaped.join(QStringLiteral(".*"))));
    }();
    return pattern.match(message).hasMatch()
        || message.startsWith(expressions::KvExprEval::evaluationFailedPrefix());
}

} // namespace

QString noticeDeviceId(const KvDesignNotice &notice)
{
    return notice.ownerPath.size() > 1 ? notice.ownerPath[1] : QString();
}

bool isRootCause(const std::vector<KvDesignNotice> &notices, const QString &deviceId,
                 const QString &message)
{
    if (notices.empty() || !isFollowOnMessage(message))
        return true;
    return std::none_of(notices.begin(), notices.end(), [&deviceId](const KvDesignNotice &n) {
        return n.severity == 0 && n.isRootCause && noticeDeviceId(n) == deviceId;
    });
}

void appendNotice(std::vector<KvDesignNotice> &notices, KvDesignNotice notice)
{
    notice.isRootCause = isRootCause(notices, noticeDeviceId(notice), notice.message);
    notices.push_back(std::move(notice));
}

void removeDuplicateNotices(std::vector<KvDesignNotice> &notices)
{
    // The set points at the notices kept so far (their final places, which
    // the pass never moves again) instead of holding copies: copying every
    // notice's path and fix-ups cost more than the look-up itself on long
    // lists. Sized once, so it never rehashes.
    const auto hash = [](const KvDesignNotice *notice) { return KvDesignNoticeHash()(*notice); };
    const auto same = [](const KvDesignNotice *a, const KvDesignNotice *b) { return *a == *b; };
    std::unordered_set<const KvDesignNotice *, decltype(hash), decltype(same)> seen(
        notices.size(), hash, same);
    // Kept notices move up over the dropped ones in one pass. A notice is
    // first moved to the next free place (everything between there and the
    // current one was dropped or moved away) and kept there only when it is
    // new, so each notice is hashed once.
    auto kept = notices.begin();
    for (auto it = notices.begin(); it != notices.end(); ++it) {
        if (kept != it)
            *kept = std::move(*it);
        if (seen.insert(&*kept).second)
            ++kept;
    }
    notices.erase(kept, notices.end());
}

QString templateNameVersion(const personalities::KvPersonalityTemplateData &personalityTemplate)
{
    return nameVersionString(personalityTemplate.name(),
                             personalityTemplate.version().toString(true));
}

bool isMissingTemplate(const personalities::KvPersonality *personality)
{
    const personalities::KvPersonalityTemplateData *data = personality->personalityTemplate();
    return data && data->path() == QLatin1String("missing");
}

std::vector<QString> personalityOwnerPath(const personalities::KvPersonality &personality,
                                          const QString &deviceId, const QString &item)
{
    const QStringList path = personality.ownerPath(deviceId);
    std::vector<QString> owner(path.begin(), path.end());
    if (!item.isEmpty())
        owner.push_back(item);
    return owner;
}

std::vector<QString> locationOwnerPath(const QString &deviceId, const QString &location)
{
    const QStringList path = personalities::makeOwnerPath(deviceId, location, QString());
    return std::vector<QString>(path.begin(), path.end());
}

std::vector<const personalities::KvPersonalityTemplateData *>
newestTemplatesAt(const config_hw::KvDeviceDesignData *device, const QString &location)
{
    if (!device || !device->services || !device->services->templateManager
        || !device->candidateFinder || !device->resourceHierarchy || !device->device)
        return {};
    const fitter::fitlib::KvFitChipLocation parsed =
        fitter::fitlib::KvFitChipLocation::fromString(location);
    return device->services->templateManager->newestAvailableTemplates(
        *device->candidateFinder, *device->resourceHierarchy, *device->device, parsed);
}

std::vector<KvFixupSpec> enableBlockFixups(const config_hw::KvDeviceDesignData *device,
                                           const QString &location, const QString &paramId)
{
    std::vector<KvFixupSpec> fixups;
    std::vector<const personalities::KvPersonalityTemplateData *> templates;
    try {
        templates = newestTemplatesAt(device, location);
    } catch (const fitter::fitlib::KvFitChipLocationParseException &) {
        qDebug().noquote() << QStringLiteral(
                                  "Failed to parse location when creating block enable fixits: ")
                + location;
        return fixups;
    }
    const QString display =
        device->resourceHierarchy ? device->resourceHierarchy->displayNameOf(location) : location;
    // Translated once: every enable fix-up of a run shares the pattern.
    static const QString pattern = QObject::tr("Enable '%1' at '%2'");
    for (const personalities::KvPersonalityTemplateData *candidate : templates) {
        bool qualifies = paramId.isEmpty();
        for (const auto &paramTemplate : candidate->paramTemplates()) {
            if (qualifies)
                break;
            if (paramTemplate->id() == paramId) {
                qualifies = true;
            } else if (const auto *mux = dynamic_cast<const parameters::KvParamTemplateMux *>(
                           paramTemplate.get())) {
                qualifies = std::find(mux->ports().begin(), mux->ports().end(), paramId)
                    != mux->ports().end();
            }
        }
        if (qualifies) {
            fixups.push_back(makeEnableBlockFixup(device->deviceId, location, display,
                                                  candidate->key(),
                                                  pattern.arg(candidate->name(), display)));
        }
    }
    return fixups;
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
