/*
 * Fills a custom tool parameter from its template: the path, the modal flag and each argument are
 * taken literally when they carry no expression mark, else they are set by an evaluation
 * registered on the parameter; only the argument evaluations are added with the front flag.
 */
#include "KvParamCustom.h"

#include "config_toolkit/KvGeneratorUtils.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

using expressions::KvExprItem;

KvParamCustom::KvParamCustom(const KvParamTemplateCustom &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent), m_template(&paramTemplate)
{
    const QString &path = paramTemplate.path();
    if (hasExpressionMark(path))
        addEvaluation(textEvaluation(path, &m_path), false);
    else
        m_path = path;
    const QString &modal = paramTemplate.modal();
    if (hasExpressionMark(modal))
        addEvaluation(flagEvaluation(modal, &m_modal), false);
    else
        m_modal = stringToBool(modal);
    // Argument evaluations go to the front, so the last argument runs first.
    for (const QString &argument : paramTemplate.args()) {
        if (!hasExpressionMark(argument)) {
            m_arguments << argument;
            continue;
        }
        // A marked argument keeps its position through an empty placeholder that its evaluation
        // overwrites by index: arguments {a, marked, b} give {a, "", b}, with slot 1 filled in
        // later.
        const int index = m_arguments.size();
        m_arguments << QString();
        addEvaluation(evaluationOf(argument, expressions::STRING,
                                   [this, index](const KvExprItem &item) {
                                       m_arguments[index] = item.value().toString();
                                   }),
                      true);
    }
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
