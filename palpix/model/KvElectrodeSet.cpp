/*
 * Keeps a widget's electrodes in one list, with every Column ahead of every other kind, and grows
 * or shrinks each kind on request. addElectrode checks the name, builds the electrode with the set
 * as parent and places it. setCountOf grows through addElectrode, using names from electrodeName,
 * and shrinks through removeLastOf; these two calls make every change this file makes to the list.
 */
#include "palpix/model/KvElectrodeSet.h"

#include "palpix/model/KvWidget.h"

#include <stdexcept>

namespace orvo {
namespace palpix {

using config_toolkit::KvError;
using config_toolkit::KvResultOrError;

KvElectrodeSet::KvElectrodeSet(KvWidget *widget)
    : common::KvObjectSet<KvElectrode>(widget), m_widget(widget)
{ }

KvElectrodeSet::~KvElectrodeSet() = default;

KvResultOrError<KvElectrode *> KvElectrodeSet::addElectrode(KvEnum::ElectrodeKind kind,
                                                            const QString &name)
{
    // The name is checked before anything is built, so a refused name leaves the list untouched.
    const KvError nameCheck = KvElectrode::validateName(name);
    if (nameCheck.isError())
        return nameCheck;
    KvElectrode *electrode = nullptr;
    try {
        // Any std::exception from the constructor becomes an error result; nothing has been
        // inserted yet, so the list is unchanged.
        electrode = new KvElectrode(kind, m_widget, name, this);
    } catch (const std::exception &e) {
        return KvError::fromException(e);
    }
    // Columns sit at the front, so their count is the index just past the last one: with [Col0,
    // Col1, Row0] a new column goes to index 2, ahead of Row0.
    if (kind == KvEnum::ElectrodeKind::Column)
        list().insert(countOf(KvEnum::ElectrodeKind::Column), electrode);
    else
        list().append(electrode);
    return electrode;
}

int KvElectrodeSet::countOf(KvEnum::ElectrodeKind kind) const
{
    int n = 0;
    for (const KvElectrode *electrode : objects()) {
        if (electrode->kind() == kind)
            ++n;
    }
    return n;
}

QString KvElectrodeSet::electrodeName(KvEnum::ElectrodeKind kind, int index) const
{
    const QString number = QString::number(index);
    switch (kind) {
    case KvEnum::ElectrodeKind::Sensor:
        return QStringLiteral("Sns") + number;
    case KvEnum::ElectrodeKind::Column:
        return (m_widget->isMcv() ? QStringLiteral("Rx") : QStringLiteral("Col")) + number;
    case KvEnum::ElectrodeKind::Row:
        if (m_widget->isMcvButton())
            return QStringLiteral("Tx"); // the button's one Tx line serves every Rx
        return (m_widget->isMcv() ? QStringLiteral("Tx") : QStringLiteral("Row")) + number;
    }
    throw std::runtime_error("Unhandled electrode kind");
}

void KvElectrodeSet::removeLastOf(KvEnum::ElectrodeKind kind)
{
    QVector<KvElectrode *> &electrodes = list();
    for (int i = electrodes.size() - 1; i >= 0; --i) {
        if (electrodes.at(i)->kind() == kind) {
            electrodes.remove(i);
            return;
        }
    }
}

void KvElectrodeSet::setCountOf(KvEnum::ElectrodeKind kind, int count)
{
    int c = countOf(kind);
    while (c < count) {
        // Default names always pass the naming rules, and the widget only
        // asks for kinds of its method; a kind that does not fit adds none.
        if (!addElectrode(kind, electrodeName(kind, c)).hasValue())
            return;
        ++c;
    }
    // One electrode of the kind goes per step; the c > 0 guard stops at zero even when count is
    // negative.
    for (; c > count && c > 0; --c)
        removeLastOf(kind);
}

} // namespace palpix
} // namespace orvo
