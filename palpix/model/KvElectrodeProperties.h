#pragma once

#include "palpix/properties/KvBaseProperties.h"
#include "palpix/common/KvEnumItem.h"
#include "palpix/common/KvPropertyStringList.h"

#include <QList>
#include <QStringList>

namespace orvo {
namespace palpix {

class KvElectrode;

// The settings of one electrode: its compensation-IDAC values per scan
// channel (one entry per sensor the electrode carries) and the pins it is
// connected to. "Dedicated pin" in the pin list stands for the electrode's
// own pin; any other entry names another row of the pin table.
class KvElectrodeProperties : public KvBaseProperties
{
    Q_OBJECT

public:
    // The entry of the pin list that means the electrode's own pin.
    static QString dedicatedPinText();

    KvElectrodeProperties(KvElectrode *electrode, QObject *parent = nullptr);
    ~KvElectrodeProperties() override;

    void update(KvConfiguration *configuration, bool tunerMode) override;

    // The choices of the pin list: the own pin, then the own pins of every
    // other electrode, in pin-table order.
    static QList<common::KvEnumItem> pinChoices(const QString &fullName,
                                                const QStringList &sensorRows);

    // IDAC0, IDAC1 or IDAC2; null for any other channel.
    common::KvPropertyStringList *idacProperty(int channel) const;

    // The pin list names the electrode's own pin.
    bool usesDedicatedPin() const;
    // The pin-table rows the electrode is connected to, its own pin written
    // as its full name.
    QStringList pins() const;

    KvElectrode *electrode() const { return m_electrode; }
    common::KvPropertyStringList *idac0() const { return m_idac0; }
    common::KvPropertyStringList *idac1() const { return m_idac1; }
    common::KvPropertyStringList *idac2() const { return m_idac2; }
    common::KvPropertyStringList *pinsProperty() const { return m_pins; }

private:
    KvElectrode *m_electrode;
    common::KvPropertyStringList *m_idac0;
    common::KvPropertyStringList *m_idac1;
    common::KvPropertyStringList *m_idac2;
    common::KvPropertyStringList *m_pins;
};

} // namespace palpix
} // namespace orvo
