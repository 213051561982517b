#pragma once

#include "palpix/properties/KvEnum.h"
#include "palpix/model/KvWidget.h"
#include "config_toolkit/KvError.h"
#include "palpix/common/KvObjectSet.h"

#include <functional>

namespace orvo {
namespace palpix {

class KvGeneralProperties;

// The widgets of the configuration, in the order they were created (for a
// configuration read from its file, the file's order); every user walks them
// in that order. Besides creation with default names and the name checks it
// answers whether any widget has some trait, which switches features of the
// generated library on or off.
class KvWidgetSet : public common::KvObjectSet<KvWidget>
{
    Q_OBJECT

public:
    explicit KvWidgetSet(QObject *parent = nullptr);
    ~KvWidgetSet() override;

    // Creates a widget with its default electrodes and sensors and appends
    // it. An empty name gets the type's default name; a name that breaks the
    // naming rules leaves the widget unnamed and a duplicate is accepted, so
    // callers that take names from outside check them with checkName first.
    KvWidget *addWidget(KvEnum::WidgetType type, const QString &name = QString(),
                        KvWidget::Electrodes electrodes = KvWidget::Electrodes::Default);

    // Failure when a widget of the set bears the name, compared without
    // regard to case.
    config_toolkit::KvError checkUniqueName(const QString &name) const;
    // The naming rules, then uniqueness: a name that passes may become a new
    // widget's name without clashing in the generated sources.
    config_toolkit::KvError checkName(const QString &name) const;

    // Exact, case-sensitive lookup; null when no widget has the name.
    KvWidget *widgetByName(const QString &name) const;
    // The type's stem with the smallest free index (exact match counts).
    QString defaultWidgetName(KvEnum::WidgetType type) const;
    // Name stem of a type; throws std::runtime_error for an unknown type.
    static QString widgetTypeName(KvEnum::WidgetType type);

    // True at the first widget the predicate accepts.
    bool anyWidget(const std::function<bool(const KvWidget *)> &predicate) const;

    bool anyScv() const;
    bool anyMcv() const;
    bool anyScvButton() const;
    bool anyMcvButton() const;
    bool anyScvMatrixButtons() const;
    bool anyMcvMatrixButtons() const;
    bool anyScvTouchpad() const;
    bool anyMcvTouchpad() const;
    bool anyScvSlider() const;
    bool anyScvLinearSlider() const;
    bool anyScvRadialSlider() const;
    bool anyScvLinearSliderWith() const;
    bool anyScvProximity() const;
    bool anyScvTouchpadWith() const;
    bool anyPositionFilter() const;
    bool anyScvPositionFilter() const;
    bool anyMcvPositionFilter() const;
    // Adaptive IIR position filter on, whatever the type.
    bool anyWidgetSwitchA() const;
    // Ballistic multiplier on, whatever the type.
    bool anyWidgetSwitchB() const;
    // A raw-count filter of the widget's kind is on.
    bool anyWidgetUsing(const KvGeneralProperties *general) const;
    bool anyGestures() const;
    bool anyPositionOrMatrix() const;
    bool anyReportsPosition() const;
    bool anyLinearSliderWith() const;
    bool anyColumnsAndRows() const;
    bool anyProximity() const;
    bool anyNonProximity() const;
    bool anyTouchpad() const;
};

} // namespace palpix
} // namespace orvo
