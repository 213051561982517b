#pragma once

#include <QFrame>
#include <QString>

class QLineEdit;
class QToolButton;

namespace orvo {
namespace config_toolkit {

// A frameless line edit with a clear button inside one input-field frame,
// used to narrow a list down by text.
class KvFilterBox : public QFrame
{
    Q_OBJECT

public:
    explicit KvFilterBox(QWidget *parent = nullptr);

    void setFilterText(const QString &text);
    QString filterText() const;
    bool isFilterEmpty() const;
    // True for every text while the filter is empty; otherwise whether the
    // filter occurs in the text, ignoring case (a plain substring, no pattern).
    bool matches(const QString &text) const;

public slots:
    void clearFilter();

signals:
    void filterTextChanged(const QString &text);

private:
    QLineEdit *m_lineEdit;
    QToolButton *m_clearButton;
};

} // namespace config_toolkit
} // namespace orvo
