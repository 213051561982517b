/*
 * Checks KvPropertyEnum, which holds an int but shows its table key as value(), the row text as
 * valueText() and prefix_code as codeText(), and KvPropertyClockSource, which handles the AUTO
 * clock source. QSignalSpy counts valueChanged emissions to show which writes signal a change.
 * Whether an unknown key falls back to 0 or is refused depends on whether the table has a row for
 * 0.
 */
#include "palpix/common/KvPropertyEnum.h"
#include "palpix/properties/KvEnum.h"
#include "palpix/properties/KvPropertyClockSource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using orvo::palpix::KvEnum;
using orvo::palpix::KvPropertyClockSource;
using orvo::palpix::common::KvProperty;
using orvo::palpix::common::KvPropertyEnum;

// The int argument becomes both the default and the starting value, so value() begins as
// "SOURCING".
TEST(KvPropertyEnum, TravelsAsKeyShowsTextAndWritesMacro)
{
    KvPropertyEnum<KvEnum::IdacConfig> prop(QStringLiteral("SCV_CHARGE_TRANSFER"), QString(),
                                            int(KvEnum::IdacConfig::SOURCING),
                                            &KvEnum::idacConfigTable(), nullptr);
    EXPECT_EQ(prop.items().size(), 2);
    EXPECT_EQ(prop.items().at(1).value, QVariant(QStringLiteral("SINKING")));
    EXPECT_EQ(prop.value(), QVariant(QStringLiteral("SOURCING")));
    EXPECT_EQ(prop.valueText(), QStringLiteral("IDAC sourcing"));
    EXPECT_EQ(prop.codeText(), QStringLiteral("KV_PALPIX_IDAC_SOURCING"));

    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    // setValue takes a key string and stores its table value, 1, emitting valueChanged once.
    EXPECT_TRUE(prop.setValue(QStringLiteral("SINKING")));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(prop.toInt(), 1);
    EXPECT_EQ(prop.value(), QVariant(QStringLiteral("SINKING")));
    EXPECT_EQ(prop.codeText(), QStringLiteral("KV_PALPIX_IDAC_SINKING"));
    EXPECT_EQ(prop.valueText(), QStringLiteral("IDAC sinking"));
    // The project text and the default text stay on "IDAC sourcing", so setValue changes only the
    // current value.
    EXPECT_EQ(prop.projectValueText(), QStringLiteral("IDAC sourcing"));
    EXPECT_EQ(prop.defaultValueText(), QStringLiteral("IDAC sourcing"));
    EXPECT_EQ(prop.defaultValue(), QVariant(QStringLiteral("SOURCING")));
}

// readModeTable has a row for 0, so a key with the wrong case ("sync") or an invalid QVariant is
// accepted and falls back to Async (0), and setValue still returns true.
TEST(KvPropertyEnum, UnknownKeyFallsBackToZeroWhereZeroIsAChoice)
{
    KvPropertyEnum<KvEnum::ReadMode> prop(QStringLiteral("READ_MODE"), QString(),
                                          int(KvEnum::ReadMode::Sync), &KvEnum::readModeTable(),
                                          nullptr);
    EXPECT_FALSE(prop.refusesKey(QStringLiteral("sync")));
    EXPECT_TRUE(prop.setValue(QStringLiteral("sync")));
    EXPECT_EQ(prop.typedValue(), KvEnum::ReadMode::Async);
    EXPECT_TRUE(prop.setValue(QVariant()));
    EXPECT_EQ(prop.typedValue(), KvEnum::ReadMode::Async);
}

// Without a row for 0, falling back to 0 would give a macro that does not
// exist; the key is refused and the value kept instead.
TEST(KvPropertyEnum, UnknownKeyIsRefusedWhereZeroIsNoChoice)
{
    KvPropertyEnum<KvEnum::ScanResolution> prop(QStringLiteral("RESOLUTION"), QString(),
                                                int(KvEnum::ScanResolution::RES12BIT),
                                                &KvEnum::scanResolutionTable(), nullptr);
    QSignalSpy spy(&prop, &KvProperty::valueChanged);

    // Each bad key is refused: a key that does not exist, a key with the wrong case, an empty
    // string, the integer 8 rather than its key string, and an invalid QVariant. The value stays
    // RES12BIT, and no signal is emitted.
    for (const QVariant &bad :
         { QVariant(QStringLiteral("RES5BIT")), QVariant(QStringLiteral("res8bit")),
           QVariant(QString()), QVariant(8), QVariant() }) {
        EXPECT_TRUE(prop.refusesKey(bad)) << qPrintable(bad.toString());
        EXPECT_FALSE(prop.setValue(bad)) << qPrintable(bad.toString());
        EXPECT_EQ(prop.typedValue(), KvEnum::ScanResolution::RES12BIT);
    }
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(prop.codeText(), QStringLiteral("KV_PALPIX_RES12BIT"));

    // A valid key is accepted and changes the macro, with exactly one signal.
    EXPECT_FALSE(prop.refusesKey(QStringLiteral("RES8BIT")));
    EXPECT_TRUE(prop.setValue(QStringLiteral("RES8BIT")));
    EXPECT_EQ(prop.codeText(), QStringLiteral("KV_PALPIX_RES8BIT"));
    EXPECT_EQ(spy.count(), 1);
}

// setIntValue skips the table: 9 has no row in shieldDelay (0 to 3), yet it is stored. The texts
// come out empty, the macro is the bare prefix with "_", and writing 9 again emits nothing because
// the value has not changed.
TEST(KvPropertyEnum, IntegerWithoutRowIsStoredAndLeavesTextsEmpty)
{
    KvPropertyEnum<KvEnum::ShieldDelay> prop(QStringLiteral("SCV_SHIELD_DELAY"), QString(), 0,
                                             &KvEnum::shieldDelayTable(), nullptr);
    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    prop.setIntValue(9);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(prop.toInt(), 9);
    EXPECT_EQ(prop.valueText(), QString());
    EXPECT_FALSE(prop.value().isValid());
    EXPECT_EQ(prop.value().toString(), QString()); // the file gets an empty text
    EXPECT_EQ(prop.codeText(), QStringLiteral("KV_PALPIX_SH_DELAY_"));
    prop.setIntValue(9);
    EXPECT_EQ(spy.count(), 1);
}

// copyFrom takes the other property's value (5) and also its default (2, GAIN_300) in place of
// this one's 4, without emitting valueChanged.
TEST(KvPropertyEnum, CopyFromIsSilent)
{
    KvPropertyEnum<KvEnum::IdacGain> prop(QStringLiteral("G"), QString(), 4,
                                          &KvEnum::idacGainTable(), nullptr);
    KvPropertyEnum<KvEnum::IdacGain> other(QStringLiteral("G"), QString(), 2,
                                           &KvEnum::idacGainTable(), nullptr);
    other.setIntValue(5);
    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    prop.copyFrom(other);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(prop.toInt(), 5);
    EXPECT_EQ(prop.defaultValue(), QVariant(QStringLiteral("GAIN_300")));
    EXPECT_EQ(prop.items().size(), 6);
}

// With AUTO stored, 129 (128 + 1) leaves the stored value at 128 and only shows the row for the
// low part, 1, as "SSC6"; 135 (128 + 7) finds no row for 7 and shows nothing. Neither write
// changes the value, so no signal is emitted.
TEST(KvPropertyClockSource, AutomaticSourceKeepsItsValueAndShowsTheResolvedOne)
{
    KvPropertyClockSource prop(QStringLiteral("SNS_CLK_SOURCE"), QString(),
                               int(KvEnum::ClockSource::AUTO), &KvEnum::clockSourceTable(),
                               nullptr);
    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    prop.setIntValue(129);
    EXPECT_EQ(prop.toInt(), 128);
    EXPECT_EQ(prop.readOnlyText(), QStringLiteral("SSC6"));
    EXPECT_EQ(prop.codeText(), QStringLiteral("KV_PALPIX_CLK_SOURCE_AUTO_MASK"));
    prop.setIntValue(128 + 7); // no row for 7
    EXPECT_EQ(prop.readOnlyText(), QString());
    EXPECT_EQ(spy.count(), 0);
}

// A fixed source stores the written value as it is: 3 becomes SSC9, with one signal and no
// read-only text. The last item is Auto because items run in ascending value order and 128 is the
// largest.
TEST(KvPropertyClockSource, FixedSourceTakesTheRegisterValue)
{
    KvPropertyClockSource prop(QStringLiteral("SNS_CLK_SOURCE"), QString(),
                               int(KvEnum::ClockSource::DIRECT), &KvEnum::clockSourceTable(),
                               nullptr);
    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    prop.setIntValue(3);
    EXPECT_EQ(prop.toInt(), 3);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(prop.value(), QVariant(QStringLiteral("SSC9")));
    EXPECT_EQ(prop.readOnlyText(), QString());
    EXPECT_EQ(prop.items().last().text, QStringLiteral("Auto"));
}
