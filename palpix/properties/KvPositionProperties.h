#pragma once

#include "palpix/common/KvProperties.h"
#include "palpix/common/KvPropertyInt.h"

namespace orvo {
namespace palpix {

class KvWidget;

// One reported position of a widget, read back from the tuner: X, Y, Z and
// the touch ID. The four values are members only, so they are neither
// stored in the configuration file nor found by name. The widget's
// properties own the groups (KvWidgetProperties::rebuildPositions) and make
// them without a QObject parent; widget is a plain back reference.
class KvPositionProperties : public common::KvProperties
{
    Q_OBJECT

public:
    KvPositionProperties(KvWidget *widget, int index, QObject *parent);
    ~KvPositionProperties() override;

    KvWidget *widget() const { return m_widget; }
    int index() const { return m_index; }

    common::KvPropertyInt *x() const { return m_x; }
    common::KvPropertyInt *y() const { return m_y; }
    common::KvPropertyInt *z() const { return m_z; }
    common::KvPropertyInt *id() const { return m_id; }

private:
    KvWidget *m_widget;
    int m_index;
    common::KvPropertyInt *m_x;
    common::KvPropertyInt *m_y;
    common::KvPropertyInt *m_z;
    common::KvPropertyInt *m_id;
};

} // namespace palpix
} // namespace orvo
