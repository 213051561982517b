/*
 * Forwards everything to common::KvProperties, turning the Latin-1 name into a QString.
 */
#include "palpix/properties/KvBaseProperties.h"

namespace orvo {
namespace palpix {

KvBaseProperties::KvBaseProperties(const char *name, const QString &displayName, QObject *parent)
    : common::KvProperties(QString::fromLatin1(name), displayName, parent)
{ }

KvBaseProperties::~KvBaseProperties() = default;

} // namespace palpix
} // namespace orvo
