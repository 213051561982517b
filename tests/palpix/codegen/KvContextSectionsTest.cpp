/*
 * Checks the text of the context sections: filter histories, MCV touch configuration, diplex
 * tables, the tuner struct and its initializer, and the top-level context pointers. Each test
 * fills the fixture's configuration and calls refreshWidgets before building KvPointerTables or
 * KvTunerContext from it. It then compares each writer's output exactly, or, for the shield
 * pointer, checks that the output contains the expected line.
 */
#include "palpix/codegen/KvContextSections.h"
#include "common/KvTestUtil.h"
#include "KvModelTestUtil.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/codegen/KvTunerContext.h"
#include "palpix/model/KvWidgetSet.h"

#include <gtest/gtest.h>

using namespace orvo::palpix;
using WidgetType = KvEnum::WidgetType;
using ElectrodeKind = KvEnum::ElectrodeKind;

namespace {

// Adds nothing of its own; the tests use the configuration member and the add helper that the
// fixture provides.
class KvContextSectionsTest : public kvtest::ModelFixture
{
};

} // namespace

// With no widgets, the list-like writers return nothing at all. The tuner struct still declares
// its context arrays with length zero, and the context still points at element 0u of each array.
TEST_F(KvContextSectionsTest, EmptyConfiguration)
{
    // Called even with no widgets, keeping the same order as the other tests: refresh first, then
    // tables and tuner.
    configuration.refreshWidgets();
    const KvPointerTables tables(configuration);
    KvTunerContext tuner(&configuration);
    EXPECT_EQ(touchFilterHistoryText(tables), QString());
    EXPECT_EQ(mcvTouchConfigText(tables), QString());
    EXPECT_EQ(diplexTableText(configuration, tables), QString());
    EXPECT_EQ(tunerStructText(tuner),
              QStringLiteral("    kv_stc_palpix_common_context_t commonContext;\n"
                             "    kv_stc_palpix_widget_context_t widgetContext[0];\n"
                             "    kv_stc_palpix_sensor_context_t sensorContext[0];\n"));
    EXPECT_EQ(contextText(tables),
              QStringLiteral("    .ptrCommonConfig = &kv_palpix_commonConfig,\n"
                             "    .ptrCommonContext = &kv_palpix_tuner.commonContext,\n"
                             "    .ptrInternalContext = &kv_palpix_internalContext,\n"
                             "    .ptrWdConfig = &kv_palpix_widgetConfig[0u],\n"
                             "    .ptrWdContext = &kv_palpix_tuner.widgetContext[0u],\n"
                             "    .ptrPinConfig = &kv_palpix_pinConfig[0u],\n"
                             "    .ptrShieldPinConfig = NULL,\n"
                             "    .ptrActiveScanSns = &kv_palpix_activeScanSns,\n"
                             "    .ptrFptrConfig = (const void *) &kv_palpix_fptrConfig,\n"));
}

// Combines a diplexed filtered slider, a plain button, a second diplexed slider and a gesture
// touchpad, so that each writer has entries to print and widgets to skip.
TEST_F(KvContextSectionsTest, HistoriesDiplexTableAndTunerMembers)
{
    configuration.scvProperties()->scvShieldEn()->setTypedValue(true);
    KvWidget *slider = add(WidgetType::LINEAR_SLIDER, QStringLiteral("Slider0"), 3);
    slider->properties().diplexing()->setTypedValue(true);
    slider->properties().medianFilter()->setTypedValue(true);
    add(WidgetType::SCV_BUTTON, QStringLiteral("Plain"), 1);
    KvWidget *second = add(WidgetType::LINEAR_SLIDER, QStringLiteral("Slider1"), 4);
    second->properties().diplexing()->setTypedValue(true);
    // The pad's velocity and gesture switch feed mcvTouchConfigText and the gestureConfig array,
    // and its average filter gives it a filter-history entry.
    KvWidget *pad = add(WidgetType::MCV_TOUCHPAD, QStringLiteral("Pad"));
    pad->properties().velocity()->setTypedValue(123);
    pad->properties().avgFilter()->setTypedValue(true);
    pad->properties().gestureEnable()->setTypedValue(true);
    // Two fingers give the pad two positions, which makes the position array 1 + 1 + 2 = 4 long.
    configuration.mcvProperties()->mcvMaxFingers()->setTypedValue(2);
    configuration.refreshWidgets();
    const KvPointerTables tables(configuration);
    KvTunerContext tuner(&configuration);

    // Two entries, matching the two widgets with a position filter set, Slider0 and Pad. The plain
    // button and Slider1 have none. The second entry starts at index 2u of the shared history
    // array.
    EXPECT_EQ(touchFilterHistoryText(tables),
              QStringLiteral("        {\n"
                             "            .ptrPosition = &kv_palpix_positionFilterHistory[0u],\n"
                             "            .numPosition = 0u,\n"
                             "        },\n"
                             "        {\n"
                             "            .ptrPosition = &kv_palpix_positionFilterHistory[2u],\n"
                             "            .numPosition = 0u,\n"
                             "        },\n"));
    // Only the MCV touchpad contributes an entry, and it carries its velocity of 123.
    EXPECT_EQ(mcvTouchConfigText(tables), QStringLiteral("        { .velocity = 123, },\n"));
    // Each diplexed slider gets a name comment and two rows as long as the number passed to add
    // for it: three for Slider0 and four for Slider1. Slider0's second row repeats its first,
    // while Slider1's second row reorders the entries to 0, 3, 1, 2.
    EXPECT_EQ(diplexTableText(configuration, tables),
              QStringLiteral("        /* Slider0 */\n"
                             "        0u, 1u, 2u,\n"
                             "        0u, 1u, 2u,\n"
                             "        /* Slider1 */\n"
                             "        0u, 1u, 2u, 3u,\n"
                             "        0u, 3u, 1u, 2u,\n"));
    // Slider0 1 (diplexed), Slider1 1, Pad 2 positions.
    EXPECT_EQ(tunerStructText(tuner),
              QStringLiteral("    kv_stc_palpix_common_context_t commonContext;\n"
                             "    kv_stc_palpix_widget_context_t widgetContext[4];\n"
                             "    kv_stc_palpix_sensor_context_t sensorContext[44];\n"
                             "    kv_stc_palpix_position_t position[4];\n"
                             "    kv_stc_palpix_gesture_config_t gestureConfig[1];\n"));
    // Only this line is checked; once the shield is on, it points at element 0u of the shield pin
    // array instead of NULL.
    EXPECT_TRUE(contextText(tables).contains(
        QStringLiteral("    .ptrShieldPinConfig = &kv_palpix_shieldPinConfig[0u],\n")));
}

// One SCV button with autotune disabled and its finger threshold set to 120. The expected text
// shows that value in fingerTh, while the other widget and sensor fields keep the values the tuner
// context fills in.
TEST_F(KvContextSectionsTest, TunerContextOfOneButton)
{
    configuration.scvProperties()->scvAutotune()->setTypedValue(KvEnum::TuningMode::DISABLE);
    KvWidget *button = add(WidgetType::SCV_BUTTON, QStringLiteral("B"), 1);
    button->properties().fingerTh()->setTypedValue(120);
    configuration.refreshWidgets();
    KvTunerContext tuner(&configuration);
    // The id depends on the configuration, so it is formatted the way the writer prints it and
    // substituted for %1. The format is 0x followed by four hex digits padded with zeros; for
    // example, an id of 171 gives 0x00ab.
    const QString configId =
        QStringLiteral("0x%1").arg(uint(configuration.configId()), 4, 16, QLatin1Char('0'));
    // One widget and one sensor produce one entry each in widgetContext and sensorContext. A
    // button has no position, so wdTouch.ptrPosition is NULL and numPosition is 0.
    EXPECT_EQ(tunerContextText(tuner),
              QStringLiteral("    .commonContext = {\n"
                             "        .configId = %1,\n"
                             "        .tunerCmd = 0u,\n"
                             "        .scanCounter = 0u,\n"
                             "        .tunerSt = 0u,\n"
                             "        .initDone = 0u,\n"
                             "        .ptrSSCallback = NULL,\n"
                             "        .ptrEOSCallback = NULL,\n"
                             "        .ptrTunerSendCallback = NULL,\n"
                             "        .ptrTunerReceiveCallback = NULL,\n"
                             "        .status = 0u,\n"
                             "        .timestampInterval = 1u,\n"
                             "        .timestamp = 0u,\n"
                             "        .modScvClk = 2u,\n"
                             "        .modMcvClk = 2u,\n"
                             "        .tunerCnt = 0u,\n"
                             "    },\n"
                             "    .widgetContext = {\n"
                             "        {\n"
                             "            .fingerCap = 160u,\n"
                             "            .sigPFC = 0u,\n"
                             "            .resolution = 12u,\n"
                             "            .maxRawCount = 0u,\n"
                             "            .fingerTh = 120u,\n"
                             "            .proxTh = 200u,\n"
                             "            .lowBslnRst = 30u,\n"
                             "            .snsClk = 16u,\n"
                             "            .rowSnsClk = 16u,\n"
                             "            .gestureDetected = 0u,\n"
                             "            .gestureDirection = 0u,\n"
                             "            .xDelta = 0u,\n"
                             "            .yDelta = 0u,\n"
                             "            .noiseTh = 40u,\n"
                             "            .nNoiseTh = 40u,\n"
                             "            .hysteresis = 10u,\n"
                             "            .onDebounce = 3u,\n"
                             "            .snsClkSource = KV_PALPIX_CLK_SOURCE_AUTO_MASK,\n"
                             "            .idacMod = { 32u, 32u, 32u, },\n"
                             "            .idacGainIndex = 4u,\n"
                             "            .rowIdacMod = { 32u, 32u, 32u, },\n"
                             "            .bslnCoeff = 1u,\n"
                             "            .status = 0u,\n"
                             "            .wdTouch = {\n"
                             "                .ptrPosition = NULL,\n"
                             "                .numPosition = 0,\n"
                             "            },\n"
                             "        },\n"
                             "    },\n"
                             "    .sensorContext = {\n"
                             "        {\n"
                             "            .raw = 0u,\n"
                             "            .bsln = 0u,\n"
                             "            .diff = 0u,\n"
                             "            .status = 0u,\n"
                             "            .negBslnRstCnt = 0u,\n"
                             "            .idacComp = 32u,\n"
                             "            .bslnExt = 0u,\n"
                             "        },\n"
                             "    },\n")
                  .arg(configId));
}
