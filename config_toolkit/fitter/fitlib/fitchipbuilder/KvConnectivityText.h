#pragma once

#include <QString>
#include <QtGlobal>

#include <list>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {
class IKvExprContext;
}
namespace fitter {
namespace fitlib {

// The texts of an IP connectivity description, evaluated for one instance.
//
// An instance index list names the instance: the innermost index first,
// then the index of each enclosing instance outwards. Texts may use $idx
// (the first entry), $inst (the second) and $idx{k} (the k-th, from 0), and
// expression marks, which are evaluated in the block's context chain.
//
// Failures throw: KvFitChipBuilderException for an expression error or a
// repeat past kMaxConnectivityRepeat, std::runtime_error for an evaluation
// that reports neither a value nor an error.

using KvInstanceIndexList = std::list<int>;

// The most bits, names or instances that one count, width or bus range of
// device data may ask for. Device data stays far below it; a text past it
// would otherwise make the build allocate until memory runs out.
constexpr qint64 kMaxConnectivityRepeat = 65536;

// Every occurrence of key (case-sensitive) replaced by the number in decimal.
QString replaceByNumber(const QString &text, const QString &key, int number);

// $idx{k} for every entry k, then $inst (-1 without a second entry), then
// $idx (-1 for an empty list).
QString substituteInstanceIndices(const QString &text, const KvInstanceIndexList &indices);

QString evaluateConnectivityText(expressions::IKvExprContext &chain,
                                 const KvInstanceIndexList &indices, const QString &text);
qint64 evaluateConnectivityInt(expressions::IKvExprContext &chain,
                               const KvInstanceIndexList &indices, const QString &text);
bool evaluateConnectivityBool(expressions::IKvExprContext &chain,
                              const KvInstanceIndexList &indices, const QString &text);

// A count or width: evaluateConnectivityInt, refused past
// kMaxConnectivityRepeat. Zero and negative values mean "none" to the
// callers and come back as they are (below the int range, as its minimum).
int evaluateConnectivityCount(expressions::IKvExprContext &chain,
                              const KvInstanceIndexList &indices, const QString &text);

// The evaluated text split at "," into trimmed names; an item name[a:b]
// stands for name[min] ... name[max], ascending.
std::vector<QString> expandBusNames(expressions::IKvExprContext &chain,
                                    const KvInstanceIndexList &indices, const QString &text);

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
