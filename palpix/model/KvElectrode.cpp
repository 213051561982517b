/*
 * Implements the electrode. Its type is fixed once, at construction, from its kind and the owning
 * widget's sensing mode. Name checks turn a shared name fault into an electrode-specific message,
 * and the full name joins the widget's name to the electrode's.
 */
#include "palpix/model/KvElectrode.h"

#include "palpix/model/KvNameRule.h"
#include "palpix/model/KvWidget.h"

#include <stdexcept>

namespace orvo {
namespace palpix {

using config_toolkit::KvError;

// Members start up in declaration order, so m_widget is set before m_properties. This matters
// because the properties' constructor reaches the widget's sensor set through this electrode. If
// typeFor throws, the electrode is never built.
KvElectrode::KvElectrode(KvEnum::ElectrodeKind kind, KvWidget *widget, const QString &name,
                         QObject *parent)
    : QObject(parent), m_kind(kind), m_type(typeFor(kind, widget->sensingMode())), m_widget(widget),
      m_name(name), m_properties(this)
{ }

KvElectrode::~KvElectrode() = default;

KvEnum::ElectrodeType KvElectrode::typeFor(KvEnum::ElectrodeKind kind, KvEnum::SensingMode mode)
{
    switch (mode) {
    case KvEnum::SensingMode::SCV:
        return KvEnum::ElectrodeType::SELF;
    case KvEnum::SensingMode::MCV:
        switch (kind) {
        case KvEnum::ElectrodeKind::Column:
            return KvEnum::ElectrodeType::MUT_RX;
        case KvEnum::ElectrodeKind::Row:
            return KvEnum::ElectrodeType::MUT_TX;
        default:
            throw std::runtime_error("Invalid combination of sensing mode and electrode kind");
        }
    }
    // Reached only for a mode outside both cases, since each case returns or throws.
    throw std::runtime_error("Unhandled sensing mode");
}

KvError KvElectrode::validateName(const QString &name)
{
    switch (nameFault(name)) {
    case KvNameFault::None:
        return KvError::success();
    case KvNameFault::TooLong:
        return KvError(-1, tr("Electrode name length should not exceed 256 characters"));
    case KvNameFault::NotAscii:
        return KvError(-1, tr("Electrode name should contain only ASCII symbols"));
    case KvNameFault::NotLetterOrDigit:
        return KvError(-1, tr("Electrode name should contain only letters and digits"));
    case KvNameFault::LeadingDigit:
        return KvError(-1, tr("Electrode name should not start with a digit"));
    }
    return KvError::success();
}

QString KvElectrode::fullName() const
{
    // The widget's name is read at each call, so the result follows a renamed widget. For example,
    // widget "Btn0" and electrode "E1" give "Btn0_E1".
    return QStringLiteral("%1_%2").arg(m_widget->name(), m_name);
}

} // namespace palpix
} // namespace orvo
