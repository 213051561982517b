#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace orvo {
namespace palpix {
namespace common {

// Turns a template carried in the program's resources into finished text by
// replacing its markers (a backquote, a dollar sign, a name and a backquote)
// with prepared variables. Generators are made and destroyed by their
// concrete type, so the destructor is deliberately not virtual.
class KvTemplateProcessor
{
public:
    KvTemplateProcessor() = default;

    void setVariable(const QByteArray &name, const QString &value);
    QString variable(const QByteArray &name) const;

    // Clears the variables and sets the common ones; overrides call this
    // first and then add their own.
    virtual void prepare(const QString &fileBase);

    // The expanded template; empty when the resource cannot be opened. Throws
    // std::runtime_error for a marker that names no variable.
    QString processTemplate(const QString &resourcePath) const;
    void expandLine(QString &line) const;

protected:
    ~KvTemplateProcessor() = default;

private:
    std::map<QString, QString> m_variables;
};

} // namespace common
} // namespace palpix
} // namespace orvo
