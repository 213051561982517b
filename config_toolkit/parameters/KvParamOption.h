#pragma once

#include "config_toolkit/KvError.h"

#include <QHashFunctions>
#include <QString>

#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// One option of a choice: the value it stores, its display and visibility
// texts as written (literal or with expression marks), the display name and
// visibility in use, and a guidance hint (3 for none; kinds that compute
// their options from the design put the candidate's state there, 0 for a
// preferred one).
struct KvParamOption
{
    QString value;
    QString nameText;
    QString visibleText;
    QString displayName;
    bool visible = false;
    int guidance = 3;
};

struct KvQStringHash
{
    size_t operator()(const QString &text) const { return qHash(text); }
};

// An option set as handed out: the options by value and the values in
// their order.
struct KvParamOptions
{
    std::unordered_map<QString, KvParamOption, KvQStringHash> table;
    std::list<QString> order;

    // Adds the option at the end unless one of its value is there already
    // (the first one stays); true when it was added.
    bool add(const KvParamOption &option);
    const KvParamOption *find(const QString &value) const;
};

// The outcome of checking a value against a choice's options: the failure,
// and the (value item, display text) pairs it concerns where a kind names them.
struct KvParamValueCheck
{
    KvError error = KvError::success();
    std::vector<std::pair<QString, QString>> details;
};

// The display name of the option with that value, else the value itself.
QString optionDisplayText(const QString &value, const KvParamOptions &options);

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
