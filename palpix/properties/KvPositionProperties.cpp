/*
 * Creates one position's four integer properties (X, Y, Z and ID), each starting at 0 with this
 * object as parent, and marks them not editable. Stores the widget pointer and index unchanged.
 */
#include "palpix/properties/KvPositionProperties.h"

namespace orvo {
namespace palpix {

using common::KvPropertyInt;

KvPositionProperties::KvPositionProperties(KvWidget *widget, int index, QObject *parent)
    : common::KvProperties(QStringLiteral("PositionProperties"), tr("Position properties"), parent),
      m_widget(widget), m_index(index),
      m_x(new KvPropertyInt(QStringLiteral("X"), tr("X touch"), 0, this)),
      m_y(new KvPropertyInt(QStringLiteral("Y"), tr("Y touch"), 0, this)),
      m_z(new KvPropertyInt(QStringLiteral("Z"), tr("Z touch"), 0, this)),
      m_id(new KvPropertyInt(QStringLiteral("ID"), tr("Touch ID"), 0, this))
{
    // Read-outs of the firmware, never set by the user.
    m_x->setEditable(false);
    m_y->setEditable(false);
    m_z->setEditable(false);
    m_id->setEditable(false);
}

// Nothing needs freeing by hand, because the four properties are children of this object.
KvPositionProperties::~KvPositionProperties() = default;

} // namespace palpix
} // namespace orvo
