/*
 * Builds a KvTunerContext from a KvConfiguration and checks the generated structure against the
 * expected firmware layout: common context, per-widget contexts with a nested touch struct,
 * per-sensor contexts, then position and gesture-configuration arrays. Further tests check how
 * widget types and settings decide which arrays exist and how long they are, the host access and
 * reset flags of registers, the value texts, the gesture-enable mask and the HTML summary paths.
 * Each test sets widgets and properties first and then calls build(), which refreshes the widgets
 * before constructing the context.
 */
#include "palpix/codegen/KvTunerContext.h"
#include "common/KvTestUtil.h"
#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvCommonContext.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/codegen/KvGestureConfig.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/codegen/KvPositionStruct.h"
#include "palpix/codegen/KvRegArray.h"
#include "palpix/codegen/KvRegister.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/codegen/KvSensorContext.h"
#include "palpix/codegen/KvTouchStruct.h"
#include "palpix/codegen/KvWidgetContext.h"
#include "palpix/model/KvWidgetSet.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvo::palpix;
using WidgetType = KvEnum::WidgetType;

namespace {

// Linear search over direct items; returns the first with the name, or null.
const KvRegItem *member(const KvRegGroup *group, const QString &name)
{
    for (const auto &item : group->items()) {
        if (item->name() == name)
            return item.get();
    }
    return nullptr;
}

// Null when no member has the name or that member is not a KvRegister.
const KvRegister *reg(const KvRegGroup *group, const char *name)
{
    return dynamic_cast<const KvRegister *>(member(group, QLatin1String(name)));
}

// "name@offset:size" for every member, the group's alignment and size last.
QStringList layout(const KvRegGroup *group)
{
    // Offsets are relative, so each nested group's rows start at 0.
    QStringList rows;
    for (const auto &item : group->items())
        rows.append(QStringLiteral("%1@%2:%3")
                        .arg(item->name())
                        .arg(item->relativeOffset())
                        .arg(item->size()));
    rows.append(QStringLiteral("align %1 size %2").arg(group->alignment()).arg(group->size()));
    return rows;
}

class KvTunerContextTest : public ::testing::Test
{
protected:
    KvWidget *add(WidgetType type, const QString &name) { return widgets.addWidget(type, name); }
    std::unique_ptr<KvTunerContext> build()
    {
        // Widgets are refreshed before the context reads the configuration.
        configuration.refreshWidgets();
        return std::make_unique<KvTunerContext>(&configuration);
    }

    KvConfiguration configuration { 2, 0 };
    // These references are bound after configuration is built, because they are declared after it.
    KvWidgetSet &widgets = *configuration.widgetSet();
    KvGeneralProperties &general = *configuration.generalProperties();
    KvScvProperties &scv = *configuration.scvProperties();
};

} // namespace

TEST_F(KvTunerContextTest, StructureLayoutsMatchTheFirmware)
{
    KvWidget *pad = add(WidgetType::SCV_TOUCHPAD, QStringLiteral("Pad"));
    // Enabling gestures on the touchpad makes the gesture configuration array exist.
    pad->properties().gestureEnable()->setTypedValue(true);
    const auto tuner = build();

    // Three half-words and two bytes fill 0-7, the words follow from 8, and the three trailing
    // bytes end at 38, so the size is 40 at alignment 4.
    EXPECT_EQ(
        layout(tuner->commonContext()),
        QStringList({ "configId@0:2", "tunerCmd@2:2", "scanCounter@4:2", "tunerSt@6:1",
                      "initDone@7:1", "ptrSSCallback@8:4", "ptrEOSCallback@12:4",
                      "ptrTunerSendCallback@16:4", "ptrTunerReceiveCallback@20:4", "status@24:4",
                      "timestampInterval@28:4", "timestamp@32:4", "modScvClk@36:1",
                      "modMcvClk@37:1", "tunerCnt@38:1", "align 4 size 40" }));

    const KvWidgetContext *widget = tuner->widgetContext()->elements().at(0);
    // Same shape as widgetLike in the group tests: the three-byte arrays at 31 and 35 and wdTouch
    // at 40, 48 bytes in all.
    EXPECT_EQ(layout(widget), QStringList({ "fingerCap@0:2",         "sigPFC@2:2",
                                            "resolution@4:2",        "maxRawCount@6:2",
                                            "fingerTh@8:2",          "proxTh@10:2",
                                            "lowBslnRst@12:2",       "snsClk@14:2",
                                            "rowSnsClk@16:2",        "gestureDetected@18:2",
                                            "gestureDirection@20:2", "xDelta@22:2",
                                            "yDelta@24:2",           "noiseTh@26:1",
                                            "nNoiseTh@27:1",         "hysteresis@28:1",
                                            "onDebounce@29:1",       "snsClkSource@30:1",
                                            "idacMod@31:3",          "idacGainIndex@34:1",
                                            "rowIdacMod@35:3",       "bslnCoeff@38:1",
                                            "status@39:1",           "wdTouch@40:8",
                                            "align 4 size 48" }));
    EXPECT_EQ(layout(widget->wdTouch()),
              QStringList({ "ptrPosition@0:4", "numPosition@4:1", "align 4 size 8" }));
    // Half-words and bytes only, so alignment 2; 6 + 4 bytes make 10.
    EXPECT_EQ(layout(tuner->sensorContext()->elements().at(0)),
              QStringList({ "raw@0:2", "bsln@2:2", "diff@4:2", "status@6:1", "negBslnRstCnt@7:1",
                            "idacComp@8:1", "bslnExt@9:1", "align 2 size 10" }));
    EXPECT_EQ(layout(tuner->position()->elements().at(0)),
              QStringList({ "x@0:2", "y@2:2", "z@4:2", "id@6:2", "align 2 size 8" }));
    // Fourteen half-words fill 0-27 and seven bytes 28-34; 35 rounds up to 36 at alignment 2.
    EXPECT_EQ(layout(tuner->gestureConfig()->elements().at(0)),
              QStringList({ "resolutionX@0:2",
                            "resolutionY@2:2",
                            "gestureEnableMask@4:2",
                            "flickTimeoutMax@6:2",
                            "edgeTimeoutMax@8:2",
                            "clickTimeoutMax@10:2",
                            "clickTimeoutMin@12:2",
                            "secondClickIntervalMax@14:2",
                            "secondClickIntervalMin@16:2",
                            "zoomDistanceMin@18:2",
                            "flickDistanceMin@20:2",
                            "scrollDistanceMin@22:2",
                            "rotateDistanceMin@24:2",
                            "edgeDistanceMin@26:2",
                            "secondClickDistanceMax@28:1",
                            "clickDistanceMax@29:1",
                            "zoomDebounce@30:1",
                            "scrollDebounce@31:1",
                            "rotateDebounce@32:1",
                            "edgeAngleMax@33:1",
                            "edgeEdgeSize@34:1",
                            "align 2 size 36" }));

    // One widget context, twelve sensor contexts (120 bytes), two positions
    // (the 5x5 is off, but an SCV touchpad has two position groups) and one
    // gesture configuration, rounded up to the structure's alignment of 4.
    ASSERT_EQ(tuner->sensorContext()->count(), 12);
    ASSERT_EQ(tuner->position()->count(), 2);
    // Offsets accumulate: 40 + 48 = 88, 88 + 12 × 10 = 208, 208 + 2 × 8 = 224 and 224 + 36 = 260,
    // already a multiple of 4.
    EXPECT_EQ(layout(tuner.get()),
              QStringList({ "commonContext@0:40", "widgetContext@40:48", "sensorContext@88:120",
                            "position@208:16", "gestureConfig@224:36", "align 4 size 260" }));
    EXPECT_EQ(tuner->offset(), 0u);
    EXPECT_EQ(tuner->name(), QStringLiteral("kv_palpix_tuner"));
    // Absolute offsets reach the leaves.
    EXPECT_EQ(reg(widget->wdTouch(), "numPosition")->offset(), 40u + 40u + 4u);
    // positionCount matches the two elements of the position array.
    EXPECT_EQ(tuner->positionCount(), 2);
}

TEST_F(KvTunerContextTest, ButtonWithoutPositionsOrGestures)
{
    // Autotune off; a button has no positions or gestures, so those arrays are null and only three
    // items remain.
    scv.scvAutotune()->setTypedValue(KvEnum::TuningMode::DISABLE);
    add(WidgetType::SCV_BUTTON, QStringLiteral("B"));
    const auto tuner = build();
    EXPECT_EQ(tuner->widgetContext()->count(), 1);
    // The single 10-byte sensor context ends the structure at 40 + 48 + 10 = 98, which alignment 4
    // rounds up to 100.
    EXPECT_EQ(tuner->sensorContext()->count(), 1);
    EXPECT_EQ(tuner->position(), nullptr);
    EXPECT_EQ(tuner->gestureConfig(), nullptr);
    EXPECT_EQ(tuner->positionCount(), 0);
    EXPECT_EQ(tuner->items().size(), 3u);
    const KvTouchStruct *touch = tuner->widgetContext()->elements().at(0)->wdTouch();
    // A widget without positions gets a NULL pointer and a count of 0 written without the u
    // suffix.
    EXPECT_EQ(touch->ptrPosition()->valueText(), QStringLiteral("NULL"));
    EXPECT_EQ(touch->numPosition()->valueText(), QStringLiteral("0"));
    // An empty list has no room and no alignment needs.
    EXPECT_EQ(tuner->size(), 40u + 48u + 12u);
}

TEST_F(KvTunerContextTest, ConfigIdAsFourLowerCaseHexDigits)
{
    const auto empty = build();
    // An empty configuration shows configIdInitial, zero-padded to four lowercase hex digits.
    EXPECT_EQ(empty->configIdText(),
              QStringLiteral("0x%1").arg(uint(KvConfiguration::configIdInitial), 4, 16,
                                         QLatin1Char('0')));
    add(WidgetType::SCV_BUTTON, QStringLiteral("B"));
    const auto tuner = build();
    const QString text = tuner->configIdText();
    EXPECT_EQ(
        text,
        QStringLiteral("0x")
            + QString::number(configuration.configId(), 16).rightJustified(4, QLatin1Char('0')));
    EXPECT_EQ(text, text.toLower());
    // The length check also requires the ID to fit in four hex digits.
    EXPECT_EQ(text.size(), 6);
}

TEST_F(KvTunerContextTest, MultiFrequencyScanRepeatsSensorsPerChannel)
{
    // With multi-frequency scan each of the 5 slider sensors repeats once per channel: 15
    // contexts, channel i / 5 and sensor i % 5.
    general.multiFreqScanEn()->setTypedValue(true);
    KvWidget *slider = add(WidgetType::LINEAR_SLIDER, QStringLiteral("S"));
    ASSERT_EQ(slider->sensors().count(), 5);
    // raw(2) is sensor 1's channel-2 value, which shows up in context 2 × 5 + 1 = 11.
    slider->sensors().at(1)->properties().raw(2)->setTypedValue(77);
    slider->sensors().at(1)->properties().diff()->setTypedValue(9);
    const auto tuner = build();
    const QVector<KvSensorContext *> &contexts = tuner->sensorContext()->elements();
    ASSERT_EQ(contexts.size(), 15);
    for (int i = 0; i < 15; ++i) {
        const KvSensorContext *context = contexts.at(i);
        EXPECT_EQ(context->channel(), i / 5);
        EXPECT_EQ(context->sensorName(), slider->sensors().at(i % 5)->fullName());
        for (const char *name : { "diff", "status", "negBslnRstCnt", "bslnExt" }) {
            const KvRegister *r = reg(context, name);
            // Only channel-0 contexts link diff, status, negBslnRstCnt and bslnExt to properties;
            // the repeats have none and are read-only.
            EXPECT_EQ(r->property() == nullptr, i >= 5) << i << name;
            if (i >= 5) {
                EXPECT_EQ(r->hostAccess(), 0) << i << name;
            }
        }
        // idacComp links to the sensor's IDAC property for that context's channel.
        EXPECT_EQ(reg(context, "idacComp")->property(),
                  slider->sensors().at(i % 5)->properties().idacProperty(i / 5));
    }
    EXPECT_EQ(reg(contexts.at(11), "raw")->valueText(), QStringLiteral("77u"));
    EXPECT_EQ(reg(contexts.at(1), "diff")->valueText(), QStringLiteral("9u"));
    // Context 6 is sensor 1 on channel 1; its diff has no property, so the 9 shows only in context
    // 1.
    EXPECT_EQ(reg(contexts.at(6), "diff")->valueText(), QStringLiteral("0u"));
}

TEST_F(KvTunerContextTest, PositionPointersSkipWidgetsWithoutPositions)
{
    // One centroid gives the slider one position, the MCV touchpad gets mcvMaxFingers = 2, and the
    // button gets none.
    general.numCentroids()->setTypedValue(1);
    add(WidgetType::LINEAR_SLIDER, QStringLiteral("S"));
    add(WidgetType::SCV_BUTTON, QStringLiteral("B"));
    KvWidget *mcv = add(WidgetType::MCV_TOUCHPAD, QStringLiteral("M"));
    configuration.mcvProperties()->mcvMaxFingers()->setTypedValue(2);
    mcv->properties().numPositions()->setTypedValue(5); // the run-time value is not written
    const auto tuner = build();
    QStringList touches;
    for (const KvWidgetContext *context : tuner->widgetContext()->elements()) {
        touches.append(context->wdTouch()->ptrPosition()->valueText() + QLatin1Char('/')
                       + context->wdTouch()->numPosition()->valueText());
    }
    // Indices count only widgets with positions: the slider takes element 0, the button is skipped
    // and the MCV touchpad starts at 1, for 1 + 2 = 3 in all.
    EXPECT_EQ(touches,
              QStringList({ "&kv_palpix_tuner.position[0u]/1", "NULL/0",
                            "&kv_palpix_tuner.position[1u]/2" }));
    EXPECT_EQ(tuner->positionCount(), 3);
}

TEST_F(KvTunerContextTest, MatrixButtonsGiveAPositionArrayOfTheirOwn)
{
    add(WidgetType::SCV_MATRIX_BUTTONS, QStringLiteral("Mx"));
    const auto tuner = build();
    ASSERT_NE(tuner->position(), nullptr);
    // Matrix buttons get as many positions as their properties list.
    EXPECT_EQ(size_t(tuner->positionCount()), widgets.at(0)->properties().positions().size());
}

namespace {

// One access case: widget type, tuning mode, IDAC calibration for both SCV and MCV, and whether
// the clock source is automatic.
struct AccessCase
{
    const char *label;
    WidgetType type;
    KvEnum::TuningMode mode;
    bool autoCal;
    bool autoClockSource;
    // fingerCap, resolution, fingerTh, snsClk, rowSnsClk, onDebounce,
    // snsClkSource, idacMod[0], rowIdacMod[0], idacComp of sensor 0
    std::vector<int> access;
};

class KvWidgetContextAccess : public ::testing::TestWithParam<AccessCase>
{
};

} // namespace

TEST_P(KvWidgetContextAccess, FollowsTuningModeCalibrationAndClockSource)
{
    const AccessCase &c = GetParam();
    KvConfiguration configuration(2, 0);
    configuration.scvProperties()->scvAutotune()->setTypedValue(c.mode);
    configuration.scvProperties()->scvIdacAutocalEn()->setTypedValue(c.autoCal);
    configuration.mcvProperties()->mcvIdacAutocalEn()->setTypedValue(c.autoCal);
    KvWidget *widget = configuration.widgetSet()->addWidget(c.type, QStringLiteral("W"));
    // SCV widgets take the clock source from snsClkSource, MCV widgets from txClkSource; the
    // non-automatic choice is SSC6.
    KvPropertyClockSource *source =
        widget->isScv() ? widget->properties().snsClkSource() : widget->properties().txClkSource();
    source->setTypedValue(c.autoClockSource ? KvEnum::ClockSource::AUTO
                                            : KvEnum::ClockSource::SSC6);
    configuration.refreshWidgets();
    const KvTunerContext tuner(&configuration);
    const KvWidgetContext *w = tuner.widgetContext()->elements().at(0);
    const auto *idacMod = dynamic_cast<const KvRegArray *>(member(w, QStringLiteral("idacMod")));
    const auto *rowIdacMod =
        dynamic_cast<const KvRegArray *>(member(w, QStringLiteral("rowIdacMod")));
    const std::vector<int> access = {
        reg(w, "fingerCap")->hostAccess(),
        reg(w, "resolution")->hostAccess(),
        reg(w, "fingerTh")->hostAccess(),
        reg(w, "snsClk")->hostAccess(),
        reg(w, "rowSnsClk")->hostAccess(),
        reg(w, "onDebounce")->hostAccess(),
        reg(w, "snsClkSource")->hostAccess(),
        idacMod->items().at(0)->hostAccess(),
        rowIdacMod->items().at(0)->hostAccess(),
        reg(tuner.sensorContext()->elements().at(0), "idacComp")->hostAccess(),
    };
    EXPECT_EQ(access, c.access);
    // All three elements of an array share its access.
    EXPECT_EQ(idacMod->items().at(2)->hostAccess(), c.access[7]);
    EXPECT_EQ(rowIdacMod->items().at(2)->hostAccess(), c.access[8]);
}

// The cases expect that under HWTH only fingerCap of an SCV touchpad is host-writable, HW adds
// fingerTh and onDebounce, and manual tuning makes everything but fingerCap writable. An automatic
// clock makes rowSnsClk, snsClkSource and rowIdacMod read-only. An MCV touchpad under HWTH matches
// the manual SCV case, and with calibration an MCV button's IDAC registers are read-only.
INSTANTIATE_TEST_SUITE_P(Cases, KvWidgetContextAccess,
                         ::testing::Values(AccessCase { "ScvFullAutoTune",
                                                        WidgetType::SCV_TOUCHPAD,
                                                        KvEnum::TuningMode::HWTH,
                                                        true,
                                                        false,
                                                        { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
                                           AccessCase { "ScvHardwareTuning",
                                                        WidgetType::SCV_TOUCHPAD,
                                                        KvEnum::TuningMode::HW,
                                                        true,
                                                        false,
                                                        { 1, 0, 1, 0, 0, 1, 0, 0, 0, 0 } },
                                           AccessCase { "ScvManualNoCalibration",
                                                        WidgetType::SCV_TOUCHPAD,
                                                        KvEnum::TuningMode::DISABLE,
                                                        false,
                                                        false,
                                                        { 0, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
                                           AccessCase { "ScvManualAutoClock",
                                                        WidgetType::SCV_BUTTON,
                                                        KvEnum::TuningMode::DISABLE,
                                                        false,
                                                        true,
                                                        { 0, 1, 1, 1, 0, 1, 0, 1, 0, 1 } },
                                           AccessCase { "McvIgnoresTunevo",
                                                        WidgetType::MCV_TOUCHPAD,
                                                        KvEnum::TuningMode::HWTH,
                                                        false,
                                                        false,
                                                        { 0, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
                                           AccessCase { "McvCalibrated",
                                                        WidgetType::MCV_BUTTON,
                                                        KvEnum::TuningMode::HWTH,
                                                        true,
                                                        false,
                                                        { 0, 1, 1, 1, 0, 1, 1, 0, 0, 0 } }),
                         [](const ::testing::TestParamInfo<AccessCase> &info) {
                             // Cases are named by their labels, which must be valid gtest names.
                             return info.param.label;
                         });

TEST_F(KvTunerContextTest, ThresholdsNeedNoResetButDebounceDoes)
{
    // Threshold registers need no reset; debounce, finger capacitance, clock and status registers
    // do.
    add(WidgetType::PROXIMITY, QStringLiteral("P"));
    const auto tuner = build();
    const KvWidgetContext *w = tuner->widgetContext()->elements().at(0);
    for (const char *name :
         { "fingerTh", "proxTh", "lowBslnRst", "noiseTh", "nNoiseTh", "hysteresis" })
        EXPECT_FALSE(reg(w, name)->resetRequired()) << name;
    for (const char *name : { "onDebounce", "fingerCap", "snsClk", "status" })
        EXPECT_TRUE(reg(w, name)->resetRequired()) << name;
}

TEST_F(KvTunerContextTest, ValueTextsOfWidgetAndSensorContexts)
{
    // proxIirBlN feeds bslnCoeff for the proximity widget, regularIirBlN for the MCV button.
    general.proxIirBlN()->setTypedValue(7);
    general.regularIirBlN()->setTypedValue(3);
    KvWidget *prox = add(WidgetType::PROXIMITY, QStringLiteral("P"));
    prox->properties().snsClkSource()->setTypedValue(KvEnum::ClockSource::SSC9);
    prox->sensors().at(0)->properties().idac0()->setTypedValue(40);
    KvWidget *mcv = add(WidgetType::MCV_BUTTON, QStringLiteral("M"));
    mcv->properties().numConv()->setTypedValue(120);
    mcv->properties().txClk()->setTypedValue(48);
    mcv->sensors().at(0)->properties().idac0()->setTypedValue(41);
    scv.scvIdacCompEn()->setTypedValue(false);
    const auto tuner = build();
    const KvWidgetContext *p = tuner->widgetContext()->elements().at(0);
    const KvWidgetContext *m = tuner->widgetContext()->elements().at(1);
    EXPECT_EQ(reg(p, "bslnCoeff")->valueText(), QStringLiteral("7u"));
    EXPECT_EQ(reg(m, "bslnCoeff")->valueText(), QStringLiteral("3u"));
    // Clock sources are written as enum names; the MCV button's txClkSource is left unset here.
    EXPECT_EQ(reg(p, "snsClkSource")->valueText(), QStringLiteral("KV_PALPIX_CLK_SOURCE_SSC9"));
    EXPECT_EQ(reg(m, "snsClkSource")->valueText(),
              QStringLiteral("KV_PALPIX_CLK_SOURCE_AUTO_MASK"));
    EXPECT_EQ(reg(p, "resolution")->valueText(), QStringLiteral("12u"));
    // For the MCV widget resolution comes from numConv and snsClk from txClk.
    EXPECT_EQ(reg(m, "resolution")->valueText(), QStringLiteral("120u"));
    EXPECT_EQ(reg(m, "snsClk")->valueText(), QStringLiteral("48u"));
    EXPECT_EQ(reg(p, "fingerCap")->valueText(), QStringLiteral("160u"));
    // Without compensation an SCV sensor's IDAC is written as 0; MCV keeps its value.
    const QVector<KvSensorContext *> &sensors = tuner->sensorContext()->elements();
    // With scvIdacCompEn off, the proximity widget's sensor 0 is written as 0 despite its IDAC of
    // 40; sensor 1 belongs to the MCV button and keeps 41.
    EXPECT_EQ(reg(sensors.at(0), "idacComp")->valueText(), QStringLiteral("0u"));
    EXPECT_EQ(reg(sensors.at(1), "idacComp")->valueText(), QStringLiteral("41u"));
}

TEST(KvGestureConfigMask, OneBitPerSwitch)
{
    KvConfiguration configuration(2, 0);
    KvWidget *pad =
        configuration.widgetSet()->addWidget(WidgetType::MCV_TOUCHPAD, QStringLiteral("Pad"));
    KvWidgetProperties &p = pad->properties();
    const QList<orvo::palpix::common::KvPropertyBool *> switches = {
        p.gesture1fSingleClickEnable(), p.gesture1fDoubleClickEnable(),
        p.gesture1fClickDragEnable(),   p.gesture2fSingleClickEnable(),
        p.gesture1fScrollEnable(),      p.gesture2fScrollEnable(),
        p.gesture1fEdgeSwipeEnable(),   p.gesture1fFlickEnable(),
        p.gesture1fRotateEnable(),      p.gesture2fZoomEnable(),
        p.gestureFilteringEnable(),
    };
    // Every switch is cleared first, so each iteration sees a single bit.
    for (auto *s : switches)
        s->setTypedValue(false);
    EXPECT_EQ(KvGestureConfig::gestureEnableMask(pad), 0u);
    // The ten gesture switches map to bits 0-9 in order, and filtering to bit 15.
    const int bits[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15 };
    for (int i = 0; i < switches.size(); ++i) {
        switches.at(i)->setTypedValue(true);
        // Each switch sets exactly one bit and is cleared again before the next.
        EXPECT_EQ(KvGestureConfig::gestureEnableMask(pad), quint16(1u << bits[i])) << i;
        switches.at(i)->setTypedValue(false);
    }
}

TEST_F(KvTunerContextTest, GestureConfigTexts)
{
    KvWidget *plain = add(WidgetType::LINEAR_SLIDER, QStringLiteral("S"));
    Q_UNUSED(plain)
    KvWidget *pad = add(WidgetType::MCV_TOUCHPAD, QStringLiteral("Pad"));
    KvWidgetProperties &p = pad->properties();
    p.gestureEnable()->setTypedValue(true);
    // Single click is left as it was and the expected mask shows it on; with filtering this gives
    // bits 0 and 15, the mask 0x8001, written in hex.
    for (auto *s : { p.gesture1fDoubleClickEnable(), p.gesture1fClickDragEnable(),
                     p.gesture2fSingleClickEnable(), p.gesture1fScrollEnable(),
                     p.gesture2fScrollEnable(), p.gesture1fEdgeSwipeEnable(),
                     p.gesture1fFlickEnable(), p.gesture1fRotateEnable(), p.gesture2fZoomEnable() })
        s->setTypedValue(false);
    p.gestureFilteringEnable()->setTypedValue(true);
    p.maxPosX()->setTypedValue(1000);
    p.edgeAngleMax()->setTypedValue(30);
    const auto tuner = build();
    ASSERT_NE(tuner->gestureConfig(), nullptr);
    ASSERT_EQ(tuner->gestureConfig()->count(), 1); // the slider has gestures off
    const KvGestureConfig *g = tuner->gestureConfig()->elements().at(0);
    EXPECT_EQ(reg(g, "gestureEnableMask")->valueText(), QStringLiteral("0x8001"));
    // resolutionX follows maxPosX.
    EXPECT_EQ(reg(g, "resolutionX")->valueText(), QStringLiteral("1000u"));
    EXPECT_EQ(reg(g, "resolutionY")->valueText(), QStringLiteral("300u"));
    EXPECT_EQ(reg(g, "edgeAngleMax")->valueText(), QStringLiteral("30u"));
    // These three are read-only, while flickTimeoutMax is writable.
    for (const char *name : { "resolutionX", "resolutionY", "gestureEnableMask" })
        EXPECT_EQ(reg(g, name)->hostAccess(), 0) << name;
    EXPECT_EQ(reg(g, "flickTimeoutMax")->hostAccess(), 1);
}

TEST_F(KvTunerContextTest, SummaryRowsReadLikeMemberPaths)
{
    add(WidgetType::SCV_BUTTON, QStringLiteral("B"));
    const auto tuner = build();
    KvCodeWriter writer(1000);
    tuner->writeHtmlRows(writer, QString());
    const QString rows = writer.text();
    // Paths start with the tuner's name and index arrays as [i]; offsets are absolute.
    EXPECT_TRUE(rows.startsWith(
        QStringLiteral("<tr><td>uint16_t</td><td>kv_palpix_tuner.commonContext.configId</td>"
                       "<td>2</td><td>0</td>")));
    // idacMod[1] lies at 40 + 31 + 1 = 72, and numPosition below at 40 + 40 + 4 = 84.
    EXPECT_TRUE(rows.contains(QStringLiteral(
        "<td>kv_palpix_tuner.widgetContext[0].idacMod[1]</td><td>1</td><td>72</td>")));
    EXPECT_TRUE(rows.contains(QStringLiteral(
        "<td>kv_palpix_tuner.widgetContext[0].wdTouch.numPosition</td><td>1</td><td>84</td>")));
    // bslnExt lies at 88 + 9 = 97, the sensor array's start plus its offset in the context.
    EXPECT_TRUE(rows.contains(
        QStringLiteral("<td>kv_palpix_tuner.sensorContext[0].bslnExt</td><td>1</td><td>97</td>")));
}
