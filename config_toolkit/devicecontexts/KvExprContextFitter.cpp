/*
 * Expression context with a single function, getInstFromLocation(locationText, levelName). It
 * parses a hardware location text and returns, as an int64, the index recorded at the named
 * hierarchy level. It answers no identifiers and returns nullopt for every other function name. No
 * member state is kept.
 */
#include "KvExprContextFitter.h"

#include "config_toolkit/expressions/KvExprTypeMgr.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

using expressions::KvExprItem;
using expressions::KvExprTypeMgr;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipLocationParseException;

namespace {

// All messages of this context share the "KvExprContextFitter" translation group.
QString trFitterContext(const char *text)
{
    return QCoreApplication::translate("KvExprContextFitter", text);
}

} // namespace

KvExprContextFitter::KvExprContextFitter() = default;

KvExprContextFitter::~KvExprContextFitter() = default;

std::optional<KvExprItem> KvExprContextFitter::lookupIdentifier(const KvExprTypeMgr &,
                                                                const QString &)
{
    return std::nullopt;
}

std::optional<KvExprItem> KvExprContextFitter::callFunction(const KvExprTypeMgr &typeMgr,
                                                            const QString &name,
                                                            const std::vector<KvExprItem> &args)
{
    if (name == QLatin1String("getInstFromLocation"))
        return getInstFromLocation(typeMgr, name, args);
    return std::nullopt;
}

KvExprItem KvExprContextFitter::getInstFromLocation(const KvExprTypeMgr &typeMgr,
                                                    const QString &name,
                                                    const std::vector<KvExprItem> &args)
{
    // The count is checked before args is indexed; a wrong count gives an error such as
    // "getInstFromLocation: Expected 2 arguments but got 3".
    if (args.size() != 2)
        return typeMgr.makeError(trFitterContext("%1: Expected 2 arguments but got %2")
                                     .arg(name, QString::number(args.size())));
    const KvExprItem locationText = args[0].asString();
    const KvExprItem levelName = args[1].asString();
    // Both arguments are converted before either is checked, so if both fail, the error from the
    // first argument is the one returned.
    if (locationText.isError())
        return locationText;
    if (levelName.isError())
        return levelName;
    const QString text = locationText.value().toString();
    const QString level = levelName.value().toString();

    KvFitChipLocation location;
    try {
        // Through the process-wide cache: the same texts come back on every
        // evaluation of a personality.
        location = KvFitChipLocation::fromString(text);
    } catch (const KvFitChipLocationParseException &e) {
        // A parse failure becomes an error item that carries the exception text; nothing is thrown
        // to the evaluator.
        return typeMgr.makeError(QString::fromUtf8(e.what()));
    }
    const std::vector<QString> &names = location.names();
    // indices()[i] is read as the index of names()[i], and the first matching name wins: names
    // {"a","b"} with indices {0,3} and level "b" give 3.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == level)
            return KvExprItem(typeMgr.int64Type(), qint64(location.indices()[i]),
                              KvExprItem::Unchecked());
    }
    // A level the location does not contain gives an error that names both the level and the text.
    return typeMgr.makeError(
        trFitterContext("%1: Cannot find hierarchy '%2' in '%3'").arg(name, level, text));
}

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
