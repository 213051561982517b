#pragma once

#include "palpix/model/KvElectrode.h"
#include "palpix/properties/KvEnum.h"
#include "config_toolkit/KvResultOrError.h"
#include "palpix/common/KvObjectSet.h"

namespace orvo {
namespace palpix {

class KvWidget;

// The electrodes of one widget: all Column electrodes first, in the order
// they were added, then the Sensor and Row electrodes in the order they
// were added. The electrodes are QObject children of the set.
class KvElectrodeSet : public common::KvObjectSet<KvElectrode>
{
    Q_OBJECT

public:
    explicit KvElectrodeSet(KvWidget *widget);
    ~KvElectrodeSet() override;

    // Creates an electrode of the kind and name; a Column goes right after
    // the last Column, any other kind to the end. A kind the widget's method
    // cannot have (a Sensor electrode of an MCV widget) or a name that breaks
    // the naming rules is refused with an error and nothing is added; only a
    // configuration file can ask for either.
    config_toolkit::KvResultOrError<KvElectrode *> addElectrode(KvEnum::ElectrodeKind kind,
                                                                const QString &name);

    int countOf(KvEnum::ElectrodeKind kind) const;

    // Default name of the index-th electrode of a kind in this widget.
    // Throws std::runtime_error for an unknown kind.
    QString electrodeName(KvEnum::ElectrodeKind kind, int index) const;

    // Takes the electrode of the kind nearest the end out of the list. It
    // stays a child of the set until the set goes.
    void removeLastOf(KvEnum::ElectrodeKind kind);

    // Adds default-named electrodes of the kind, or removes the last ones,
    // until there are count of them. The sensors are not rebuilt here.
    void setCountOf(KvEnum::ElectrodeKind kind, int count);

    KvWidget *widget() const { return m_widget; }

private:
    KvWidget *m_widget;
};

} // namespace palpix
} // namespace orvo
