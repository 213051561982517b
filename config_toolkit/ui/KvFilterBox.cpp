/*
 * Puts a frameless QLineEdit and a clear button into one framed field; the edit's textChanged is
 * passed on as filterTextChanged, and matches tests a text against the current filter.
 */
#include "KvFilterBox.h"

#include "config_toolkit/ui/KvUiHelpers.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QToolButton>

namespace orvo {
namespace config_toolkit {

namespace filterbox {

// One icon for every filter box.
QIcon clearIcon() { return sharedThemeIcon(QString(), QStringLiteral(":/images/clear")); }

} // namespace filterbox

KvFilterBox::KvFilterBox(QWidget *parent)
    : QFrame(parent), m_lineEdit(new QLineEdit), m_clearButton(new QToolButton)
{
    m_lineEdit->setObjectName(QStringLiteral("TEST_FILTER"));
    m_lineEdit->setPlaceholderText(tr("Enter filter text..."));
    m_lineEdit->setFrame(false);
    // A signal-to-signal connection, so every change of the edit's text, typed or set through
    // setFilterText or clearFilter, reaches receivers of filterTextChanged.
    connect(m_lineEdit, &QLineEdit::textChanged, this, &KvFilterBox::filterTextChanged);

    m_clearButton->setAutoRaise(true);
    m_clearButton->setIcon(filterbox::clearIcon());
    m_clearButton->setToolTip(tr("Clear filter"));
    m_clearButton->setStatusTip(tr("Clear filter text."));
    m_clearButton->setObjectName(QStringLiteral("TEST_CLEAR_BUTTON"));
    // The button only empties the edit; the announcement comes from the edit's textChanged.
    connect(m_clearButton, &QToolButton::clicked, this, &KvFilterBox::clearFilter);

    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_clearButton);
    setLayout(layout);

    // The box draws the field's frame and background, so that the edit and
    // the button inside it read as one input field.
    setFrameStyle(QFrame::StyledPanel);
    // The frame takes the edit's background role and fills it, so the area behind the button
    // matches the edit.
    setBackgroundRole(m_lineEdit->backgroundRole());
    setAutoFillBackground(true);
}

// Setting the text the edit already holds emits no filterTextChanged; a different text emits it
// once.
void KvFilterBox::setFilterText(const QString &text) { m_lineEdit->setText(text); }

QString KvFilterBox::filterText() const { return m_lineEdit->text(); }

bool KvFilterBox::isFilterEmpty() const { return m_lineEdit->text().isEmpty(); }

bool KvFilterBox::matches(const QString &text) const
{
    const QString filter = m_lineEdit->text();
    // For example, the filter "ab" matches "xABy" but not "a b"; an empty filter matches every
    // text, the empty one included.
    return filter.isEmpty() || text.contains(filter, Qt::CaseInsensitive);
}

// Clearing an empty filter changes nothing and emits no signal.
void KvFilterBox::clearFilter() { m_lineEdit->setText(QString()); }

} // namespace config_toolkit
} // namespace orvo
