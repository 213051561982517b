#pragma once

// Small builders of sensing models for the section and generator tests.

#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvElectrodeSet.h"
#include "palpix/model/KvSensorSet.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"

#include <QString>

#include <gtest/gtest.h>

namespace kvtest {

// Sets a property and makes sure the value was taken (a number outside the
// property's range would be dropped silently and spoil the expectation).
template<typename P, typename V>
void set(P *property, V value)
{
    property->setTypedValue(value);
    ASSERT_EQ(property->typedValue(), value) << property->name().toStdString();
}

// A widget with the given electrode counts (columns stand for the sensor
// electrodes of widgets without rows), its sensors rebuilt to match.
inline orvo::palpix::KvWidget *addWidget(orvo::palpix::KvConfiguration &configuration,
                                         orvo::palpix::KvEnum::WidgetType type, const char *name,
                                         int columns, int rows = 0)
{
    orvo::palpix::KvWidget *widget =
            configuration.widgetSet()->addWidget(type, QString::fromLatin1(name));
    widget->setColumnCount(columns);
    widget->setRowCount(rows);
    widget->sensors().rebuild();
    configuration.refreshWidgets();
    return widget;
}

// A configuration to add widgets to, with a given number of sensor
// electrodes (or the type's default layout).
class ModelFixture : public ::testing::Test
{
protected:
    orvo::palpix::KvWidget *add(orvo::palpix::KvEnum::WidgetType type, const QString &name,
                                int sensors = -1)
    {
        orvo::palpix::KvWidget *widget = configuration.widgetSet()->addWidget(type, name);
        if (sensors >= 0) {
            widget->electrodes().setCountOf(orvo::palpix::KvEnum::ElectrodeKind::Sensor, sensors);
            widget->sensors().rebuild();
        }
        return widget;
    }

    orvo::palpix::KvConfiguration configuration { 2, 0 };
};

} // namespace kvtest
