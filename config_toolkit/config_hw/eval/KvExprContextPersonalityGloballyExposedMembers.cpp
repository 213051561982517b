/*
 * Combines the device contexts added to it, so that exposed members can be asked for without
 * naming the device. hasExposedMember and getExposedMember send the same call to every device
 * context and accept an answer only when exactly one device exposes the member. The
 * FromIdentifierName forms instead find the personality by name through the design context and ask
 * only the device that holds it. Device contexts are referenced, not owned; each one drops out of
 * the list when its lifetime object is destroyed.
 */
#include "KvExprContextPersonalityGloballyExposedMembers.h"

#include "KvExprContextPersonalityExposedMembers.h"

#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/expressions/KvExprOperators.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QCoreApplication>

#include <algorithm>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

using expressions::KvExprItem;
using expressions::KvExprTypeMgr;

namespace {

QString trGlobalExposedMembers(const char *text)
{
    return QCoreApplication::translate("KvExprContextPersonalityGloballyExposedMembers", text);
}

// Only a BOOL item holding true counts; no answer, an ERROR or any other kind counts as false.
bool globalIsTrueBool(const std::optional<KvExprItem> &answer)
{
    return answer && answer->kind() == expressions::BOOL && answer->value().toBool();
}

// Answers equal in type and value are treated as one answer. So two devices that fail with the
// same message text add a single error.
bool globalSameAnswer(const KvExprItem &a, const KvExprItem &b)
{
    return a.type() == b.type() && a.value() == b.value();
}

} // namespace

KvExprContextPersonalityGloballyExposedMembers::KvExprContextPersonalityGloballyExposedMembers(
    IKvGlobalDesignContext *designContext)
    : m_designContext(designContext)
{ }

KvExprContextPersonalityGloballyExposedMembers::~KvExprContextPersonalityGloballyExposedMembers() =
    default;

void KvExprContextPersonalityGloballyExposedMembers::addDeviceContext(
    KvExprContextPersonalityExposedMembers *deviceContext)
{
    if (!deviceContext)
        return;
    // Adding the same context twice lists it twice; its destruction removes every copy at once
    // through remove-erase.
    m_deviceContexts.push_back(deviceContext);
    // The device context's lifetime object goes with it; the connection goes
    // with whichever of the two contexts is destroyed first.
    QObject::connect(&deviceContext->m_lifetime, &QObject::destroyed, &m_lifetime,
                     [this, deviceContext]() {
                         m_deviceContexts.erase(std::remove(m_deviceContexts.begin(),
                                                            m_deviceContexts.end(), deviceContext),
                                                m_deviceContexts.end());
                     });
}

std::optional<KvExprItem>
KvExprContextPersonalityGloballyExposedMembers::lookupIdentifier(const KvExprTypeMgr &,
                                                                 const QString &)
{
    return std::nullopt;
}

std::optional<KvExprItem> KvExprContextPersonalityGloballyExposedMembers::callFunction(
    const KvExprTypeMgr &typeMgr, const QString &name, const std::vector<KvExprItem> &args)
{
    // True only when exactly one device context reports the member; none or several both give
    // false.
    if (name == QLatin1String("hasExposedMember"))
        return KvExprItem(typeMgr.boolType(), countExposing(typeMgr, args) == 1,
                          KvExprItem::Unchecked());
    if (name == QLatin1String("getExposedMember"))
        return getExposedMember(typeMgr, name, args);
    if (name == QLatin1String("hasExposedMemberFromIdentifierName"))
        return fromIdentifierName(typeMgr, name, args, false);
    if (name == QLatin1String("getExposedMemberFromIdentifierName"))
        return fromIdentifierName(typeMgr, name, args, true);
    return std::nullopt;
}

int KvExprContextPersonalityGloballyExposedMembers::countExposing(
    const KvExprTypeMgr &typeMgr, const std::vector<KvExprItem> &args) const
{
    // Each device context converts the arguments itself, so this form takes the same arguments as
    // on a device.
    const QString hasName = QStringLiteral("hasExposedMember");
    int count = 0;
    for (KvExprContextPersonalityExposedMembers *device : m_deviceContexts) {
        if (globalIsTrueBool(device->callFunction(typeMgr, hasName, args)))
            ++count;
    }
    return count;
}

KvExprItem KvExprContextPersonalityGloballyExposedMembers::getExposedMember(
    const KvExprTypeMgr &typeMgr, const QString &name, const std::vector<KvExprItem> &args) const
{
    // answers keeps each distinct answer once, in device order. valuePosition and valueCount track
    // the ones that are not errors.
    std::vector<KvExprItem> answers;
    std::size_t valuePosition = 0;
    int valueCount = 0;
    for (KvExprContextPersonalityExposedMembers *device : m_deviceContexts) {
        const std::optional<KvExprItem> answer = device->callFunction(typeMgr, name, args);
        if (!answer)
            continue;
        const bool seen = std::any_of(answers.begin(), answers.end(), [&](const KvExprItem &kept) {
            return globalSameAnswer(kept, *answer);
        });
        if (seen)
            continue;
        answers.push_back(*answer);
        if (!answer->isError()) {
            valuePosition = answers.size() - 1;
            ++valueCount;
        }
    }
    const int exposing = countExposing(typeMgr, args);
    // Take two devices, one exposing the member and one without the location. answers holds the
    // value and a "not enabled" error, and valueCount and exposing are both 1, so the second test
    // returns the value. If both devices lack the location, their errors match and the first test
    // returns that single error.
    if (exposing <= 1 && answers.size() == 1)
        return answers.front();
    if (valueCount == 1 && exposing == 1)
        return answers[valuePosition];
    // For example, this is reached when two devices expose the member, or when distinct values are
    // found.
    return typeMgr.makeError(
        trGlobalExposedMembers("Unable to evaluate '%1' call. Too many exposed members found.")
            .arg(name));
}

KvExprItem KvExprContextPersonalityGloballyExposedMembers::fromIdentifierName(
    const KvExprTypeMgr &typeMgr, const QString &name, const std::vector<KvExprItem> &args,
    bool getValue) const
{
    const auto converted =
        expressions::convertArguments(name, args, { typeMgr.stringType(), typeMgr.stringType() });
    const QString identifier = converted[0].value().toString();
    const QString key = converted[1].value().toString();
    // The default answer stands for a device that has no context: an error for the get form and
    // false for the has form.
    KvExprItem result = getValue
        ? typeMgr.makeError(
            trGlobalExposedMembers("Unable to evaluate %1(%2, %3). Cannot find device.")
                .arg(name, identifier, key))
        : KvExprItem(typeMgr.boolType(), false, KvExprItem::Unchecked());
    // Without a design there is nobody to find the name: the answer stays
    // the one for a device that has no context.
    if (!m_designContext)
        return result;
    const KvResultOrError<KvPersonalityInfo> found = m_designContext->personalityByName(identifier);
    // A failed name lookup is an error for both forms and carries the design context's own
    // message.
    if (!found.hasValue())
        return typeMgr.makeError(trGlobalExposedMembers("Unable to evaluate %1(%2, %3). %4")
                                     .arg(name, identifier, key, found.error().message()));
    const KvPersonalityInfo &personality = found.value();
    // Only the first device context with the personality's device id is asked, with the
    // personality's location text in place of the identifier. If no device matches, the default
    // answer stays.
    for (KvExprContextPersonalityExposedMembers *device : m_deviceContexts) {
        if (device->deviceId() != personality.deviceId)
            continue;
        const std::vector<KvExprItem> deviceArgs { KvExprItem(typeMgr.stringType(),
                                                              QVariant(personality.location.text()),
                                                              KvExprItem::Unchecked()),
                                                   converted[1] };
        const std::optional<KvExprItem> answer = device->callFunction(
            typeMgr,
            getValue ? QStringLiteral("getExposedMember") : QStringLiteral("hasExposedMember"),
            deviceArgs);
        if (answer)
            result = *answer;
        break;
    }
    return result;
}

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
