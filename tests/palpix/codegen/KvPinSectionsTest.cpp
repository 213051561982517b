/*
 * Tests the generators of the pin, shield-pin and electrode configuration arrays, and of the
 * preprocessor check blocks. The model tests use ModelFixture to add widgets, then call
 * refreshWidgets, and also rebuild the pin model when pin assignments change. Only after the last
 * model change do they build a KvPointerTables and pass it, with the configuration, to the section
 * functions. The check-block and text-safety tests need no model: they write into a KvCodeWriter
 * or call the text filters directly. They compare exact strings, covering line breaks, comment
 * delimiters and trailing backslashes.
 */
#include "palpix/codegen/KvPinSections.h"
#include "common/KvTestUtil.h"
#include "KvModelTestUtil.h"
#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"

#include <gtest/gtest.h>

using namespace orvo::palpix;
using WidgetType = KvEnum::WidgetType;
using ElectrodeKind = KvEnum::ElectrodeKind;

namespace {

class KvPinSectionsTest : public kvtest::ModelFixture
{
};

} // namespace

// One SCV button with two sensors gives one pin row per sensor, in sensor order. Each row names
// that sensor's _PORT and _PIN macros. Turning the shield on adds a single Shield0 row to the
// shield array.
TEST_F(KvPinSectionsTest, PinAndShieldArrays)
{
    configuration.scvProperties()->scvShieldEn()->setTypedValue(true);
    add(WidgetType::SCV_BUTTON, QStringLiteral("B"), 2);
    // The fixture's add does not refresh the configuration, so the test does it before the tables
    // are built.
    configuration.refreshWidgets();
    const KvPointerTables tables(configuration);
    EXPECT_EQ(pinConfigText(configuration, tables),
              QStringLiteral("    { /* B_Sns0 */\n"
                             "        B_Sns0_PORT,\n"
                             "        B_Sns0_PIN,\n"
                             "    },\n"
                             "    { /* B_Sns1 */\n"
                             "        B_Sns1_PORT,\n"
                             "        B_Sns1_PIN,\n"
                             "    },\n"));
    EXPECT_EQ(shieldPinConfigText(configuration, tables),
              QStringLiteral("    { /* Shield0 */\n"
                             "        Shield0_PORT,\n"
                             "        Shield0_PIN,\n"
                             "    },\n"));
}

// With no widgets, all three sections come out as an empty string rather than empty rows.
TEST_F(KvPinSectionsTest, EmptyArraysGiveEmptySections)
{
    const KvPointerTables tables(configuration);
    EXPECT_EQ(pinConfigText(configuration, tables), QString());
    EXPECT_EQ(shieldPinConfigText(configuration, tables), QString());
    EXPECT_EQ(electrodeConfigText(configuration, tables), QString());
}

// The button's three sensors come first in the electrode array. The MCV button keeps its type's
// default layout, which the ASSERT checks has two electrodes (Rx0 and Tx).
TEST_F(KvPinSectionsTest, ElectrodeArrayWithSharedAndMissingPins)
{
    add(WidgetType::SCV_BUTTON, QStringLiteral("B"), 3);
    KvWidget *mcv = add(WidgetType::MCV_BUTTON, QStringLiteral("M"));
    configuration.refreshWidgets();
    KvWidget *b = configuration.widgetSet()->at(0);
    // B_Sns1 shares B_Sns0's pin; B_Sns2 names a pin nobody has (a file can
    // say so), which leaves it without a pin configuration.
    b->electrodes().at(1)->properties().pinsProperty()->setValue(QStringLiteral("B_Sns0"));
    b->electrodes().at(2)->properties().pinsProperty()->setValue(QStringLiteral("Elsewhere"));
    // The pin assignments were edited after the refresh, so the pin model is rebuilt before the
    // tables read it.
    configuration.pinModel()->rebuild(&configuration);
    ASSERT_EQ(mcv->electrodes().count(), 2);
    const KvPointerTables tables(configuration);
    // B_Sns1 reuses row 0 and adds no row of its own, and B_Sns2 gets NULL with numPins 0. The MCV
    // electrodes therefore take rows 1 and 2. The type follows the electrode: SELF for SCV
    // sensors, MUT_RX and MUT_TX for the MCV ones.
    EXPECT_EQ(electrodeConfigText(configuration, tables),
              QStringLiteral("    { /* B_Sns0 */\n"
                             "        .ptrPin = &kv_palpix_pinConfig[0u],\n"
                             "        .type = KV_PALPIX_ELTD_TYPE_SELF_E,\n"
                             "        .numPins = 1u,\n"
                             "    },\n"
                             "    { /* B_Sns1 */\n"
                             "        .ptrPin = &kv_palpix_pinConfig[0u],\n"
                             "        .type = KV_PALPIX_ELTD_TYPE_SELF_E,\n"
                             "        .numPins = 1u,\n"
                             "    },\n"
                             "    { /* B_Sns2 */\n"
                             "        .ptrPin = NULL,\n"
                             "        .type = KV_PALPIX_ELTD_TYPE_SELF_E,\n"
                             "        .numPins = 0u,\n"
                             "    },\n"
                             "    { /* M_Rx0 */\n"
                             "        .ptrPin = &kv_palpix_pinConfig[1u],\n"
                             "        .type = KV_PALPIX_ELTD_TYPE_MUT_RX_E,\n"
                             "        .numPins = 1u,\n"
                             "    },\n"
                             "    { /* M_Tx */\n"
                             "        .ptrPin = &kv_palpix_pinConfig[2u],\n"
                             "        .type = KV_PALPIX_ELTD_TYPE_MUT_TX_E,\n"
                             "        .numPins = 1u,\n"
                             "    },\n"));
}

// Each check writes an #if !defined(...) test, an #error line, #endif and a blank line. The sensor
// check tests _PORT and _PIN. The capacitor check also tests _PORT_NUM. The macro check prints the
// given message followed by ": missing #define" and the name.
TEST(KvPinChecks, CheckBlocks)
{
    KvCodeWriter writer(1000);
    writeSensorPinCheck(writer, QStringLiteral("Shield0"));
    writeCapacitorPinCheck(writer, QStringLiteral("Cmod"));
    writeMacroCheck(writer, QStringLiteral("KV_PALPIX_CPU_CLK"),
                    QStringLiteral("CPU clock frequency is not set"));
    EXPECT_EQ(
        writer.text(),
        QStringLiteral("#if !defined(Shield0_PORT) || !defined(Shield0_PIN)\n"
                       "#error Shield0 Sensor is not assigned: missing #define Shield0_PORT, "
                       "#define Shield0_PIN\n"
                       "#endif\n"
                       "\n"
                       "#if !defined(Cmod_PORT) || !defined(Cmod_PIN) || !defined(Cmod_PORT_NUM)\n"
                       "#error Cmod Capacitor is not assigned: missing #define Cmod_PORT, "
                       "#define Cmod_PIN, #define Cmod_PORT_NUM\n"
                       "#endif\n"
                       "\n"
                       "#if !defined(KV_PALPIX_CPU_CLK)\n"
                       "#error CPU clock frequency is not set: missing #define KV_PALPIX_CPU_CLK\n"
                       "#endif\n"
                       "\n"));
}

TEST(KvPinChecks, MessagesCannotLeaveTheirDirective)
{
    KvCodeWriter writer(1000);
    writeMacroCheck(writer, QStringLiteral("X"),
                    QStringLiteral("first\n#define Y 1\r\nint z; /* open"));
    EXPECT_EQ(writer.text(),
              QStringLiteral("#if !defined(X)\n"
                             "#error first #define Y 1  int z; / * open: missing "
                             "#define X\n"
                             "#endif\n"
                             "\n"));
}

namespace {

// One input with the exact output expected from commentSafeText and from directiveSafeText.
struct SafeTextCase
{
    const char *input;
    const char *comment;
    const char *directive;
};

class KvGeneratedTextSafety : public ::testing::TestWithParam<SafeTextCase>
{
};

} // namespace

TEST_P(KvGeneratedTextSafety, NeutralisesLineBreaksAndDelimiters)
{
    const SafeTextCase &c = GetParam();
    const QString input = QString::fromUtf8(c.input);
    EXPECT_EQ(commentSafeText(input), QString::fromUtf8(c.comment));
    EXPECT_EQ(directiveSafeText(input), QString::fromUtf8(c.directive));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KvGeneratedTextSafety,
    ::testing::Values(SafeTextCase { "Button0_Sns0", "Button0_Sns0", "Button0_Sns0" },
                      SafeTextCase { "a*/b", "a* /b", "a* /b" },
                      SafeTextCase { "a/*b", "a/ *b", "a/ *b" },
                      SafeTextCase { "one\ntwo\rthree", "one two three", "one two three" },
                      SafeTextCase { "a\u2028b\u2029c\u0085d\ve\ff", "a b c d e f", "a b c d e f" },
                      SafeTextCase { "ends in \\", "ends in \\", "ends in " },
                      SafeTextCase { "ends in \\ \t", "ends in \\ \t", "ends in " },
                      SafeTextCase { "ends in \\\\\n", "ends in \\\\ ", "ends in " },
                      SafeTextCase { "trigraph ?\?/", "trigraph ?\?/", "trigraph " },
                      SafeTextCase { "a\\b", "a\\b", "a\\b" }));
