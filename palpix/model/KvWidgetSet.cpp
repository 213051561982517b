/*
 * Implements the widget collection on top of KvObjectSet. addWidget creates, names and appends
 * widgets, the name checks return KvError values, and every any* query wraps anyWidget with a
 * predicate over one widget's traits or properties. Each lookup walks objects() from the front and
 * stops at the first hit. defaultWidgetName calls widgetByName once per index tried, so with n
 * widgets sharing a stem it can scan the set n + 1 times.
 */
#include "palpix/model/KvWidgetSet.h"

#include <stdexcept>

namespace orvo {
namespace palpix {

using config_toolkit::KvError;
using WidgetType = KvEnum::WidgetType;

KvWidgetSet::KvWidgetSet(QObject *parent) : common::KvObjectSet<KvWidget>(parent) { }

KvWidgetSet::~KvWidgetSet() = default;

KvWidget *KvWidgetSet::addWidget(WidgetType type, const QString &name,
                                 KvWidget::Electrodes electrodes)
{
    // The widget is built before it is named and appended, so defaultWidgetName below scans only
    // the widgets already in the set.
    auto *widget = new KvWidget(type, this, electrodes);
    // The default name is worked out only for an empty name. With Button0 and Button1 present, a
    // new SCV or MCV button becomes Button2, because both types share the stem.
    widget->setName(name.isEmpty() ? defaultWidgetName(type) : name);
    list().append(widget);
    return widget;
}

KvError KvWidgetSet::checkUniqueName(const QString &name) const
{
    if (anyWidget([&name](const KvWidget *w) {
            // Case-insensitive, so button0 fails against an existing Button0, even though
            // widgetByName, which compares exactly, would not find it.
            return QString::compare(w->name(), name, Qt::CaseInsensitive) == 0;
        }))
        return KvError(-1, tr("Widget with name %1 already exists").arg(name));
    return KvError::success();
}

KvError KvWidgetSet::checkName(const QString &name) const
{
    // Rules are checked first, so a name that breaks them reports that error even when it is also
    // a duplicate.
    KvError result = KvWidget::validateName(name);
    if (result.isError())
        return result;
    return checkUniqueName(name);
}

KvWidget *KvWidgetSet::widgetByName(const QString &name) const
{
    for (KvWidget *widget : objects()) {
        // Exact comparison; since addWidget accepts duplicates, the widget created first wins when
        // two share a name.
        if (widget->name() == name)
            return widget;
    }
    return nullptr;
}

QString KvWidgetSet::defaultWidgetName(WidgetType type) const
{
    // The stem passes through tr, so a loaded translation changes the default names too.
    const QString stem = widgetTypeName(type);
    // No upper bound is needed: n widgets can block at most n candidates, so the loop returns by
    // index n. With Touchpad0 and Touchpad2 present it returns Touchpad1. Candidates use
    // widgetByName's exact test, not the case-insensitive one of checkUniqueName.
    for (int index = 0;; ++index) {
        const QString candidate = stem + QString::number(index);
        if (!widgetByName(candidate))
            return candidate;
    }
}

QString KvWidgetSet::widgetTypeName(WidgetType type)
{
    // Unlike the display texts of the type table these hold no blanks, so
    // default names keep to the naming rules.
    switch (type) {
    // SCV and MCV variants share a stem, so their default names are numbered in one series.
    case WidgetType::SCV_BUTTON:
    case WidgetType::MCV_BUTTON:
        return QObject::tr("Button");
    case WidgetType::LINEAR_SLIDER:
        return QObject::tr("LinearSlider");
    case WidgetType::RADIAL_SLIDER:
        return QObject::tr("RadialSlider");
    case WidgetType::SCV_MATRIX_BUTTONS:
    case WidgetType::MCV_MATRIX_BUTTONS:
        return QObject::tr("MatrixButtons");
    case WidgetType::SCV_TOUCHPAD:
    case WidgetType::MCV_TOUCHPAD:
        return QObject::tr("Touchpad");
    case WidgetType::PROXIMITY:
        return QObject::tr("Proximity");
    }
    // Reached only for a value outside the listed enumerators, since the switch has no default.
    throw std::runtime_error("Unhandled widget type");
}

// An empty set gives false.
bool KvWidgetSet::anyWidget(const std::function<bool(const KvWidget *)> &predicate) const
{
    for (const KvWidget *widget : objects()) {
        if (predicate(widget))
            return true;
    }
    return false;
}

bool KvWidgetSet::anyScv() const
{
    return anyWidget([](const KvWidget *w) { return w->isScv(); });
}

bool KvWidgetSet::anyMcv() const
{
    return anyWidget([](const KvWidget *w) { return w->isMcv(); });
}

bool KvWidgetSet::anyScvButton() const
{
    return anyWidget([](const KvWidget *w) { return w->isScvButton(); });
}

bool KvWidgetSet::anyMcvButton() const
{
    return anyWidget([](const KvWidget *w) { return w->isMcvButton(); });
}

bool KvWidgetSet::anyScvMatrixButtons() const
{
    return anyWidget([](const KvWidget *w) { return w->isScvMatrixButtons(); });
}

bool KvWidgetSet::anyMcvMatrixButtons() const
{
    return anyWidget([](const KvWidget *w) { return w->isMcvMatrixButtons(); });
}

bool KvWidgetSet::anyScvTouchpad() const
{
    return anyWidget([](const KvWidget *w) { return w->isScvTouchpad(); });
}

bool KvWidgetSet::anyMcvTouchpad() const
{
    return anyWidget([](const KvWidget *w) { return w->isMcvTouchpad(); });
}

bool KvWidgetSet::anyScvSlider() const
{
    // Here the sensing method and the shape are tested as two predicates, while anyScvButton and
    // the other single-type queries above use one combined predicate.
    return anyWidget([](const KvWidget *w) { return w->isScv() && w->isSlider(); });
}

bool KvWidgetSet::anyScvLinearSlider() const
{
    return anyWidget([](const KvWidget *w) { return w->isScv() && w->isLinearSlider(); });
}

bool KvWidgetSet::anyScvRadialSlider() const
{
    return anyWidget([](const KvWidget *w) { return w->isScv() && w->isRadialSlider(); });
}

bool KvWidgetSet::anyScvLinearSliderWith() const
{
    return anyWidget([](const KvWidget *w) { return w->isScv() && w->isLinearSliderWith(); });
}

bool KvWidgetSet::anyScvProximity() const
{
    return anyWidget([](const KvWidget *w) { return w->isScv() && w->isProximity(); });
}

bool KvWidgetSet::anyScvTouchpadWith() const
{
    return anyWidget([](const KvWidget *w) { return w->isScvTouchpadWith(); });
}

bool KvWidgetSet::anyPositionFilter() const
{
    return anyWidget([](const KvWidget *w) { return w->properties().positionFilterEnabled(); });
}

bool KvWidgetSet::anyScvPositionFilter() const
{
    return anyWidget(
        [](const KvWidget *w) { return w->isScv() && w->properties().positionFilterEnabled(); });
}

bool KvWidgetSet::anyMcvPositionFilter() const
{
    return anyWidget(
        [](const KvWidget *w) { return w->isMcv() && w->properties().positionFilterEnabled(); });
}

bool KvWidgetSet::anyWidgetSwitchA() const
{
    return anyWidget([](const KvWidget *w) { return w->properties().aiirFilter()->typedValue(); });
}

bool KvWidgetSet::anyWidgetSwitchB() const
{
    return anyWidget(
        [](const KvWidget *w) { return w->properties().ballisticMult()->typedValue(); });
}

bool KvWidgetSet::anyWidgetUsing(const KvGeneralProperties *general) const
{
    // The pointer is captured by value and handed to each widget's rawFilterEnabled.
    return anyWidget([general](const KvWidget *w) { return w->rawFilterEnabled(general); });
}

bool KvWidgetSet::anyGestures() const
{
    return anyWidget([](const KvWidget *w) { return w->gesturesEnabled(); });
}

bool KvWidgetSet::anyPositionOrMatrix() const
{
    return anyWidget([](const KvWidget *w) { return w->hasPositionOrMatrix(); });
}

bool KvWidgetSet::anyReportsPosition() const
{
    return anyWidget([](const KvWidget *w) { return w->reportsPosition(); });
}

bool KvWidgetSet::anyLinearSliderWith() const
{
    return anyWidget([](const KvWidget *w) { return w->isLinearSliderWith(); });
}

bool KvWidgetSet::anyColumnsAndRows() const
{
    return anyWidget([](const KvWidget *w) { return w->hasColumnsAndRows(); });
}

bool KvWidgetSet::anyProximity() const
{
    return anyWidget([](const KvWidget *w) { return w->isProximity(); });
}

bool KvWidgetSet::anyNonProximity() const
{
    // Not the negation of anyProximity: a set mixing both kinds makes both true, and an empty set
    // makes both false.
    return anyWidget([](const KvWidget *w) { return !w->isProximity(); });
}

bool KvWidgetSet::anyTouchpad() const
{
    return anyWidget([](const KvWidget *w) { return w->isTouchpad(); });
}

} // namespace palpix
} // namespace orvo
