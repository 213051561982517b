/*
 * Builds a read-only summary of one property table: a bold title above a scrolled column of group
 * boxes, one per property group, each holding a form of name and value labels. The constructor
 * pairs every label couple with its property in m_rows. refresh walks those rows and copies each
 * property's display name, value text and visibility onto its labels. refresh runs once at the end
 * of construction and again on every propertyValueChanged of the table, so the labels never need
 * writing anywhere else.
 */
#include "palpix/editor/KvTableSummaryView.h"

#include "palpix/common/KvProperties.h"
#include "palpix/common/KvProperty.h"
#include "palpix/common/KvPropertyGroup.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvo {
namespace palpix {

KvTableSummaryView::KvTableSummaryView(common::KvProperties *properties, QWidget *parent)
    : QWidget(parent), m_properties(properties)
{
    setObjectName(properties->elementName());

    auto *title = new QLabel(properties->displayName(), this);
    title->setObjectName(QStringLiteral("TEST_title"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);

    // The form follows the table's sub-groups, the layout the parameter view
    // shows too; properties outside every sub-group are not for the user.
    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    for (common::KvPropertyGroup *group : properties->groups()) {
        auto *box = new QGroupBox(group->displayName(), form);
        auto *rows = new QFormLayout(box);
        for (common::KvProperty *property : group->properties()) {
            auto *name = new QLabel(property->displayName(), box);
            auto *value = new QLabel(box);
            // The "TEST_" prefix plus the property name lets a value label be looked up by its
            // property.
            value->setObjectName(QStringLiteral("TEST_") + property->name());
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            value->setToolTip(property->toolTip());
            rows->addRow(name, value);
            // The labels are owned through the group box; the row keeps plain pointers to them for
            // refresh.
            m_rows.append({ property, name, value });
        }
        formLayout->addWidget(box);
    }
    // Keeps the group boxes packed at the top when the scroll area is taller than the form.
    formLayout->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(scroll, 1);

    connect(properties, &common::KvProperties::propertyValueChanged, this,
            &KvTableSummaryView::refresh);
    // The value labels are created empty, so this first call fills them before the view is shown.
    refresh();
}

KvTableSummaryView::~KvTableSummaryView() = default;

void KvTableSummaryView::refresh()
{
    // qAsConst keeps the range-for from detaching the shared QVector.
    for (const Row &row : qAsConst(m_rows)) {
        // Titles and visibility follow the rest of the configuration (the
        // channel rows of a multi-frequency scan, for one).
        row.name->setText(row.property->displayName());
        row.value->setText(row.property->valueText());
        const bool visible = row.property->isVisible();
        row.name->setVisible(visible);
        row.value->setVisible(visible);
    }
}

} // namespace palpix
} // namespace orvo
