/*
 * Stacks a page's custom form and a property grid over the page's table. The constructor builds
 * both pages and refreshes the grid whenever the table stores project values; setCurrentView
 * switches between the two pages.
 */
#include "KvExprViewWidget.h"

#include "KvPropertyGrid.h"
#include "palpix/common/KvProperties.h"

#include <QStackedLayout>

namespace orvo {
namespace palpix {
namespace common {

KvExprViewWidget::KvExprViewWidget(QWidget *parent, QWidget *customView, KvProperties *properties)
    : QWidget(parent), m_properties(properties), m_customView(customView)
{
    // Both object names derive from the custom view's name; without a custom view they start
    // empty, e.g. "-ExprView".
    const QString pageName = customView ? customView->objectName() : QString();
    m_parameterView = new KvPropertyGrid(this);
    m_parameterView->setObjectName(pageName + QStringLiteral("-ExprView"));
    m_parameterView->setProperties(properties);

    m_pages = new QStackedLayout(this);
    // Page 0 always exists, with an empty widget in place of a missing custom view, so the
    // parameter view is always index 1.
    if (customView)
        m_pages->addWidget(customView);
    else
        m_pages->addWidget(new QWidget(this));
    m_pages->addWidget(m_parameterView);
    m_pages->setCurrentIndex(0);

    setObjectName(pageName + QStringLiteral("-ExprViewWidget"));

    // A null table leaves the grid on its placeholder, and no connection is made.
    if (properties) {
        connect(properties, &KvProperties::proValuesStored, m_parameterView,
                &KvPropertyGrid::refreshProperties);
    }
}

KvExprViewWidget::~KvExprViewWidget() = default;

// The number is stored unchecked before the switch, so currentView reports whatever was passed.
void KvExprViewWidget::setCurrentView(int view)
{
    m_currentView = view;
    m_pages->setCurrentIndex(view);
}

} // namespace common
} // namespace palpix
} // namespace orvo
