/*
 * Supplies the base behaviour of a configurator's model: a modified flag that signals each time it
 * is set, do-nothing defaults for the virtual operations a subclass overrides, and two reports
 * built from notices(). errorsText and hasNoErrors each fill a fresh list through notices(), so
 * both reflect whatever the subclass reports at the moment of the call.
 */
#include "KvConfigurationBase.h"

#include <QCoreApplication>
#include <QStringList>

namespace orvo {
namespace config_toolkit {

KvConfigurationBase::KvConfigurationBase(int majorVersion, int minorVersion, QObject *parent)
    : QObject(parent), m_majorVersion(majorVersion), m_minorVersion(minorVersion)
{
}

KvConfigurationBase::~KvConfigurationBase() = default;

void KvConfigurationBase::setModified(bool value)
{
    // Any view bound to isModified is notified on every call, even when the value stays the same.
    m_modified = value;
    emit modifiedChanged();
}

bool KvConfigurationBase::isEmpty() const
{
    // A base model never reports itself empty.
    return false;
}

void KvConfigurationBase::storeProjectValues() { }

void KvConfigurationBase::notices(std::vector<KvNotice> &) { }

void KvConfigurationBase::resetToDefaults() { }

// No revision means the model does not count its changes.
std::optional<quint64> KvConfigurationBase::contentRevision() const { return std::nullopt; }

void KvConfigurationBase::onConfigLoaded()
{
    emit configLoaded();
}

// Notices "Bad value" and "Missing key." give "1. Bad value.\n2. Missing key."; no notices give an
// empty string.
QString KvConfigurationBase::errorsText()
{
    std::vector<KvNotice> list;
    notices(list);
    QStringList lines;
    int number = 1;
    for (const KvNotice &notice : list) {
        QString message = notice.message;
        if (!message.endsWith(QLatin1Char('.')))
            message += QLatin1Char('.');
        lines << tr("%1. %2").arg(QString::number(number++), message);
    }
    return lines.join(QLatin1Char('\n'));
}

// Only error-kind notices count here, so warnings alone still return true, as does an empty list.
bool KvConfigurationBase::hasNoErrors()
{
    std::vector<KvNotice> list;
    notices(list);
    for (const KvNotice &notice : list) {
        if (notice.type.sameKind(errorNoticeType()))
            return false;
    }
    return true;
}

} // namespace config_toolkit
} // namespace orvo
