/*
 * Checks a widget or electrode name against the naming rule and returns the first fault found.
 */
#include "palpix/model/KvNameRule.h"

namespace orvo {
namespace palpix {

KvNameFault nameFault(const QString &name)
{
    if (name.size() > kvMaxNameLength)
        return KvNameFault::TooLong;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Underscores skip every check, so "_2" passes, while "2a" fails as LeadingDigit.
        if (c == QLatin1Char('_'))
            continue;
        if (c.unicode() >= 128)
            return KvNameFault::NotAscii;
        if (!c.isLetterOrNumber())
            return KvNameFault::NotLetterOrDigit;
        if (i == 0 && c.isDigit())
            return KvNameFault::LeadingDigit;
    }
    return KvNameFault::None;
}

} // namespace palpix
} // namespace orvo
