/*
 * Answers, for one device, the expression functions that ask whether chip elements exist or are
 * configured, and that read parameters which personalities expose under member keys. Personalities
 * enter through registerPersonality under their exact location text, each with its parameter
 * table, a key-to-parameter-id declaration and a resolver for evaluated results. They leave
 * through unregisterPersonality or the destruction of their owner. callFunction converts the
 * arguments to text and dispatches to private helpers, which read m_entries, the fixed block set
 * or the configured personalities section. The helpers report failures as ERROR items with
 * translated messages rather than by throwing.
 */
#include "KvExprContextPersonalityExposedMembers.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprOperators.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QCoreApplication>

#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

using expressions::KvExprItem;
using expressions::KvExprTypeMgr;
using personalities::KvPersonality;

namespace {

// Uses this class's name as the Qt translation context, so its message texts are translated apart
// from other classes' texts.
QString trDeviceExposedMembers(const char *text)
{
    return QCoreApplication::translate("KvExprContextPersonalityExposedMembers", text);
}

KvExprItem exposedBoolItem(const KvExprTypeMgr &typeMgr, bool value)
{
    return KvExprItem(typeMgr.boolType(), value, KvExprItem::Unchecked());
}

KvExprItem exposedStringItem(const KvExprTypeMgr &typeMgr, const QString &text)
{
    return KvExprItem(typeMgr.stringType(), QVariant(text), KvExprItem::Unchecked());
}

// Replaces every "%N$s" (N one digit, 1 to the number of arguments) by its
// argument in one pass, so that an argument that itself holds such a text
// stays as it is.
QString exposedSubstitutePositional(const QString &format, const QStringList &arguments)
{
    QString result;
    result.reserve(format.size() + 32);
    for (int i = 0; i < format.size(); ++i) {
        // The test needs four characters from i, so a '%' among the last three characters is
        // copied as it is. For example, with two arguments "%2$s" becomes the second argument,
        // while "%3$s" stays literal because index 2 is out of range.
        if (format.at(i) == QLatin1Char('%') && i + 3 < format.size() && format.at(i + 1).isDigit()
            && format.at(i + 2) == QLatin1Char('$') && format.at(i + 3) == QLatin1Char('s')) {
            // The digit '0' gives index -1, so "%0$s" is also copied literally.
            const int index = format.at(i + 1).digitValue() - 1;
            if (index >= 0 && index < arguments.size()) {
                result += arguments.at(index);
                // Three extra steps plus the loop's own increment pass over the whole
                // four-character marker.
                i += 3;
                continue;
            }
        }
        result += format.at(i);
    }
    return result;
}

} // namespace

KvExprContextPersonalityExposedMembers::KvExprContextPersonalityExposedMembers(
    QSet<QString> &&blocks, projmgmt::KvDesignFileElementPersonalities *personalities,
    QString deviceId)
    : m_blocks(std::move(blocks)), m_personalities(personalities), m_deviceId(std::move(deviceId))
{ }

// The watches end with m_lifetime, and with it this context leaves the
// globally-exposed-members contexts it was added to.
KvExprContextPersonalityExposedMembers::~KvExprContextPersonalityExposedMembers() = default;

void KvExprContextPersonalityExposedMembers::registerPersonality(
    const QString &location, const KvPersonality::ParamTable *parameters,
    const QHash<QString, QString> *declaration, Resolver resolver, const QObject *owner)
{
    // operator[] creates an empty registration for a new location or returns the existing one.
    // dropRegistration then detaches the existing one from its previous owner before every field
    // is overwritten.
    Registration &registration = m_entries[location];
    dropRegistration(registration);
    registration.entry.parameters = parameters;
    registration.entry.declaration = declaration;
    registration.entry.resolver = std::move(resolver);
    // Without an owner the entry stays until it is unregistered or replaced, and a replacement
    // without an owner keeps no watch from the earlier one.
    if (owner) {
        registration.ownerWatch =
            QObject::connect(owner, &QObject::destroyed, &m_lifetime, [this, location]() {
                const auto found = m_entries.find(location);
                if (found == m_entries.end())
                    return;
                dropRegistration(found->second);
                m_entries.erase(found);
            });
    }
}

void KvExprContextPersonalityExposedMembers::unregisterPersonality(const QString &location)
{
    const auto found = m_entries.find(location);
    if (found == m_entries.end())
        return;
    dropRegistration(found->second);
    m_entries.erase(found);
}

void KvExprContextPersonalityExposedMembers::dropRegistration(Registration &registration)
{
    // A replaced or removed entry no longer listens to its old owner: the
    // owner's later destruction must not drop whatever the location holds now.
    if (registration.ownerWatch)
        QObject::disconnect(registration.ownerWatch);
    registration.ownerWatch = QMetaObject::Connection();
}

std::optional<KvExprItem>
KvExprContextPersonalityExposedMembers::lookupIdentifier(const KvExprTypeMgr &, const QString &)
{
    // This context never answers identifiers.
    return std::nullopt;
}

std::optional<KvExprItem> KvExprContextPersonalityExposedMembers::callFunction(
    const KvExprTypeMgr &typeMgr, const QString &name, const std::vector<KvExprItem> &args)
{
    const auto *text = typeMgr.stringType();
    // Each branch first converts all its arguments to text, leaving convertArguments to decide
    // what happens on a wrong count or type. Any name not listed here gets no answer.
    if (name == QLatin1String("isBlockUsed")) {
        const auto converted = expressions::convertArguments(name, args, { text });
        return exposedBoolItem(typeMgr, isBlockUsed(converted[0].value().toString()));
    }
    if (name == QLatin1String("hasBlock")) {
        const auto converted = expressions::convertArguments(name, args, { text });
        // hasBlock only asks whether the location is one of the device's chip elements.
        // isBlockUsed instead asks whether a personality is registered or configured there.
        return exposedBoolItem(typeMgr, m_blocks.contains(converted[0].value().toString()));
    }
    if (name == QLatin1String("hasExposedMember")) {
        const auto converted = expressions::convertArguments(name, args, { text, text });
        return exposedBoolItem(
            typeMgr,
            hasExposedMember(converted[0].value().toString(), converted[1].value().toString()));
    }
    if (name == QLatin1String("getExposedMember")) {
        const auto converted = expressions::convertArguments(name, args, { text, text });
        return getExposedMember(typeMgr, name, converted[0].value().toString(),
                                converted[1].value().toString());
    }
    if (name == QLatin1String("getDefineNameFromSignal")) {
        const auto converted = expressions::convertArguments(name, args, { text });
        return getDefineNameFromSignal(typeMgr, converted[0].value().toString());
    }
    return std::nullopt;
}

bool KvExprContextPersonalityExposedMembers::isBlockUsed(const QString &location) const
{
    // A registered entry counts even when the section has no configured personality at that
    // location, and the reverse also holds.
    if (m_entries.count(location))
        return true;
    return configuredPersonalityAt(location) != nullptr;
}

bool KvExprContextPersonalityExposedMembers::hasExposedMember(const QString &location,
                                                              const QString &key) const
{
    const auto found = m_entries.find(location);
    if (found == m_entries.end())
        return false;
    const KvExposedMembersEntry &entry = found->second.entry;
    // The answer is false, never an error, for a missing declaration or table, an undeclared key,
    // or a declared id whose parameter is absent or null in the table.
    if (!entry.declaration || !entry.parameters)
        return false;
    const auto declared = entry.declaration->constFind(key);
    if (declared == entry.declaration->constEnd())
        return false;
    const auto parameter = entry.parameters->find(declared.value());
    return parameter != entry.parameters->end() && parameter->second;
}

KvExprItem KvExprContextPersonalityExposedMembers::getExposedMember(const KvExprTypeMgr &typeMgr,
                                                                    const QString &name,
                                                                    const QString &location,
                                                                    const QString &key) const
{
    // Each failed step has its own message: no entry, then the key not declared, then the declared
    // id absent from the table. For example, getExposedMember("PA", "gain") with "PA" unregistered
    // reports the element as not enabled.
    const auto found = m_entries.find(location);
    if (found == m_entries.end())
        return typeMgr.makeError(
            trDeviceExposedMembers("Unable to evaluate %1(%2, %3). Referenced element '%2' does "
                                   "not appear to be enabled.")
                .arg(name, location, key));
    const KvExposedMembersEntry &entry = found->second.entry;
    const QString *paramId = nullptr;
    if (entry.declaration) {
        const auto declared = entry.declaration->constFind(key);
        if (declared != entry.declaration->constEnd())
            paramId = &declared.value();
    }
    if (!paramId)
        return typeMgr.makeError(
            trDeviceExposedMembers(
                "Unable to evaluate %1(%2, %3). Hardware element '%2' does not have a member '%3'.")
                .arg(name, location, key));
    const parameters::KvParam *parameter = nullptr;
    if (entry.parameters) {
        const auto held = entry.parameters->find(*paramId);
        if (held != entry.parameters->end())
            parameter = held->second.get();
    }
    // This message also names the parameter id as a fourth argument and repeats the second and
    // third. It is filled in one pass by exposedSubstitutePositional, so a location or key that
    // itself holds "%N$s" stays literal.
    if (!parameter)
        return typeMgr.makeError(exposedSubstitutePositional(
            trDeviceExposedMembers("Unable to evaluate %1$s(%2$s, %3$s). Hardware element '%2$s' "
                                   "does not have a parameter '%4$s' referenced by '%3$s'."),
            { name, location, key, *paramId }));
    // An entry registered without a resolver has no results to give: the
    // parameter reads as not yet evaluated.
    const KvParamEvaluationResultObj result =
        entry.resolver ? entry.resolver(parameter) : KvParamEvaluationResultObj();
    // The last argument spells out the call, e.g. "getExposedMember(PA,gain)", and is passed to
    // parameterItem along with the stored evaluation.
    return expressions::KvExprEval::parameterItem(
        typeMgr, result.exprEvaluation(), *parameter,
        QStringLiteral("%1(%2,%3)").arg(name, location, key));
}

KvExprItem
KvExprContextPersonalityExposedMembers::getDefineNameFromSignal(const KvExprTypeMgr &typeMgr,
                                                                const QString &signal) const
{
    // dot <= 0 rejects a signal with no dot (-1) and one that starts with a dot (0). For example,
    // "PA.TX" splits into location "PA" and suffix ".TX", and the answer is toCIdentifier applied
    // to the personality's identifierName followed by ".TX".
    const int dot = signal.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return typeMgr.makeError(exposedSubstitutePositional(
            trDeviceExposedMembers("'%1$s' is not in a format to process as a signal."),
            { signal }));
    const QString location = signal.left(dot);
    // Only the configured personalities of the section are searched here, not the registered
    // entries.
    const KvPersonality *personality = configuredPersonalityAt(location);
    if (!personality)
        return typeMgr.makeError(exposedSubstitutePositional(
            trDeviceExposedMembers("No personality found for location '%1$s'."), { location }));
    return exposedStringItem(typeMgr,
                             toCIdentifier(personality->identifierName() + signal.mid(dot)));
}

KvPersonality *
KvExprContextPersonalityExposedMembers::configuredPersonalityAt(const QString &location) const
{
    if (!m_personalities)
        return nullptr;
    KvPersonality *match = nullptr;
    // The callback returns true to move past a personality at another location, and false once it
    // has stored the match.
    m_personalities->forEachPersonality([&](KvPersonality *personality) {
        if (personality->location() != location)
            return true;
        match = personality;
        return false;
    });
    return match;
}

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
