#include "KvConfiguration.h"

namespace orvo {
namespace palpix {

KvConfiguration::KvConfiguration(int majorVersion, int minorVersion, QObject *parent)
    : KvConfigurationBase(majorVersion, minorVersion, parent)
{
}

KvConfiguration::~KvConfiguration() = default;

bool KvConfiguration::isEmpty() const
{
    return true;
}

void KvConfiguration::storeProjectValues() { }

void KvConfiguration::notices(std::vector<config_toolkit::KvNotice> &) { }

void KvConfiguration::resetToDefaults() { }

void KvConfiguration::writeXml(QXmlStreamWriter &) const { }

void KvConfiguration::readXml(QXmlStreamReader &reader)
{
    // Until the body is read element by element, skip it so that the
    // document is still checked for well-formedness to its end.
    while (!reader.atEnd())
        reader.readNext();
}

void KvConfiguration::onConfigLoaded()
{
    KvConfigurationBase::onConfigLoaded();
}

} // namespace palpix
} // namespace orvo
