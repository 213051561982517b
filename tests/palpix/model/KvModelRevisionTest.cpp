// The revision that lets the configuration-file manager stand an earlier
// text in for the model: whatever changes the file's text must move it,
// including the changes that announce nothing.
#include "palpix/common/KvModelRevision.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvElectrode.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/properties/KvGeneralProperties.h"

#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::palpix;
using WidgetType = KvEnum::WidgetType;

namespace {

// Serialises the whole configuration with writeXml into a string; the test compares this text
// before and after a mutation to prove that the change really reached the file.
QString bodyText(const KvConfiguration &configuration)
{
    QString text;
    QXmlStreamWriter writer(&text);
    configuration.writeXml(writer);
    return text;
}

// Returns the first electrode of the first widget, with no bounds check. The fixture adds Button0
// first, so index 0 is always the SCV button.
KvElectrode *firstElectrode(KvConfiguration &configuration)
{
    return configuration.widgetSet()->at(0)->electrodes().at(0);
}

// A named change to apply to a loaded configuration. The name becomes the test's suffix through
// the naming lambda below, so each name must be unique and made only of letters, digits and
// underscores.
struct Mutation
{
    const char *name;
    std::function<void(KvConfiguration &)> apply;
};

class ModelRevision : public ::testing::TestWithParam<Mutation>
{
};

} // namespace

// Takes a baseline text and revision, applies one mutation, then requires both the text and the
// revision to differ from the baseline.
TEST_P(ModelRevision, MovesWithEveryChangeOfTheFilesText)
{
    KvConfiguration configuration(2, 0);
    // Widget order matters to the mutations: at(0) is the button and at(1) is the slider that
    // ElectrodeCount resizes.
    configuration.widgetSet()->addWidget(WidgetType::SCV_BUTTON, QStringLiteral("Button0"));
    configuration.widgetSet()->addWidget(WidgetType::LINEAR_SLIDER, QStringLiteral("Slider0"));
    // The baseline is recorded only after onConfigLoaded, so anything that call changes is not
    // counted against the mutation.
    configuration.onConfigLoaded();

    const QString before = bodyText(configuration);
    const auto revision = configuration.contentRevision();
    ASSERT_TRUE(revision.has_value());
    // Two reads in a row must agree, so contentRevision must not advance the revision merely by
    // being read.
    EXPECT_EQ(configuration.contentRevision(), revision) << "reading moved the revision";

    GetParam().apply(configuration);
    // Only changes that reach the text are listed: each is one the manager
    // must not miss.
    ASSERT_NE(bodyText(configuration), before);
    // Only inequality is checked, so any different revision passes, not just a larger one.
    EXPECT_NE(configuration.contentRevision(), revision);
}

// The third argument names each instance after Mutation::name, for example
// ModelRevision/Changes/ResetToDefaults.
INSTANTIATE_TEST_SUITE_P(
    Changes, ModelRevision,
    ::testing::Values(
        Mutation { "SignalledValue",
                   [](KvConfiguration &c) { c.generalProperties()->numCentroids()->setValue(2); } },
        // Register read-backs of the tuner set values without a signal.
        Mutation { "RegisterReadBackInt",
                   [](KvConfiguration &c) { c.scvProperties()->scvVref()->setIntValue(1234); } },
        Mutation { "RegisterReadBackBool",
                   [](KvConfiguration &c) {
                       // Writes the opposite of the current value, so the text changes whatever
                       // the default is: a current 0 becomes 1, and a current 1 becomes 0.
                       auto *p = c.generalProperties()->regularRcIirFilterEn();
                       p->setIntValue(p->toInt() ? 0 : 1);
                   } },
        Mutation {
            "ListCount",
            [](KvConfiguration &c) { firstElectrode(c)->properties().idac0()->setCount(3); } },
        Mutation { "ElectrodePins",
                   [](KvConfiguration &c) {
                       firstElectrode(c)->properties().pinsProperty()->setValue(
                           QStringLiteral("P0_1,P0_2"));
                   } },
        Mutation { "WidgetAdded",
                   [](KvConfiguration &c) {
                       c.widgetSet()->addWidget(WidgetType::PROXIMITY, QStringLiteral("Prox0"));
                   } },
        Mutation { "WidgetRenamed",
                   [](KvConfiguration &c) {
                       // An ASSERT inside this void lambda returns only from the lambda; the test
                       // body still goes on to compare the text, after recording the failure.
                       ASSERT_FALSE(
                           c.widgetSet()->at(0)->setName(QStringLiteral("Other")).isError());
                   } },
        Mutation { "ElectrodeCount",
                   [](KvConfiguration &c) { c.widgetSet()->at(1)->setColumnCount(7); } },
        Mutation { "ResetToDefaults", [](KvConfiguration &c) { c.resetToDefaults(); } }),
    [](const ::testing::TestParamInfo<Mutation> &info) { return info.param.name; });
