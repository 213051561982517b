/*
 * Builds a choice parameter's options from its template entries and checks values against them.
 * The constructor keeps the first entry of each value in a hash map plus a list of values in
 * template order, and queues front evaluations for name and visibility texts that hold an
 * expression mark, writing their results straight into the map entries. options copies map and
 * order, validateValue splits the value into items and collects those naming no visible option,
 * and valueErrors turns that check into at most one error keyed by the parameter id.
 */
#include "KvParamChoice.h"

#include "config_toolkit/KvGeneratorUtils.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamChoice::KvParamChoice(const KvParamTemplateChoice &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent), m_multiSelect(paramTemplate.multiSelect()),
      m_template(&paramTemplate)
{
    for (const KvParamChoiceEntry &entry : paramTemplate.entries()) {
        KvParamOption option;
        option.value = entry.value;
        option.nameText = entry.name;
        option.visibleText = entry.visible;
        // An expression name leaves the display name empty until a pass evaluates it.
        if (!hasExpressionMark(entry.name))
            option.displayName = entry.name;
        // An expression visibility starts as false, so such an option fails validation until a
        // pass has run.
        option.visible = !hasExpressionMark(entry.visible) && stringToBool(entry.visible);
        // The first entry of a value wins.
        if (m_options.emplace(entry.value, option).second)
            m_optionOrder.push_back(entry.value);
    }
    // Front insertions: a pass runs the options from the last to the first,
    // each visibility before its name, then the common texts. Map entries
    // never move, and the texts live as long as this parameter's options.
    for (const QString &value : m_optionOrder) {
        KvParamOption &option = m_options.at(value);
        if (hasExpressionMark(option.nameText))
            addEvaluation(textEvaluation(option.nameText, &option.displayName), true);
        if (hasExpressionMark(option.visibleText))
            addEvaluation(flagEvaluation(option.visibleText, &option.visible), true);
    }
}

KvParamOptions KvParamChoice::options() const
{
    KvParamOptions copy;
    copy.table.insert(m_options.begin(), m_options.end());
    copy.order = m_optionOrder;
    return copy;
}

bool KvParamChoice::isMultiSelect() const { return m_multiSelect; }

KvParamValueCheck KvParamChoice::validateValue(const QString &text) const
{
    // Unlike selectedValues, empty items are kept and checked: in multi-select, "a;;b" gives "a",
    // "" and "b"; in single-select an empty value is one empty item.
    const QStringList items = isMultiSelect() ? text.split(QLatin1Char(';')) : QStringList { text };
    // Virtual call, so kinds that compute options from the design are checked against those, not
    // against the template entries.
    const KvParamOptions available = options();
    QStringList invalid;
    for (const QString &item : items) {
        const KvParamOption *option = available.find(item);
        if (!option || !option->visible)
            invalid << optionDisplayText(item, available);
    }
    KvParamValueCheck check;
    if (invalid.isEmpty())
        return check;
    const QString joined = invalid.join(QLatin1Char(';'));
    // Blank joined display texts count as a missing value: a must-not-be-empty error when options
    // exist, otherwise noValidValueError.
    if (!joined.trimmed().isEmpty()) {
        check.error = KvError(
            -1,
            tr("'%1' is not a valid choice for the '%2' parameter.").arg(joined, displayName()));
    } else if (!available.table.empty()) {
        check.error = KvError(-1, tr("The '%1' parameter must not be empty.").arg(displayName()));
    } else {
        check.error = noValidValueError();
    }
    return check;
}

KvError KvParamChoice::noValidValueError() const
{
    return KvError(-1,
                   tr("The '%1' parameter requires a value, but no valid value is available.")
                       .arg(displayName()));
}

std::vector<KvParamValueError> KvParamChoice::valueErrors() const
{
    KvParamValueCheck check = validateValue(value());
    if (!check.error.isError())
        return {};
    // The error's reference is this parameter's id; the details are whatever the check filled in.
    return { KvParamValueError { check.error, id(), std::move(check.details) } };
}

QStringList KvParamChoice::selectedValues() const
{
    // "a;;b" gives "a" and "b"; an empty value gives an empty list.
    return value().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
