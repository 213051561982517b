// End-to-end runs of the command-line program on sensing configurations:
// the body is read into the model, checked and written back. Every expected
// file and message here is written by hand from the file format and the
// rules, never taken from the program's output.
#include "common/KvConfigShapes.h"
#include "common/KvTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

QString configPath(const QString &relative)
{
    return kvtest::dataPath(QStringLiteral("configs/") + relative);
}

// Every widget type, SCV and MCV, with values off their defaults, laid out
// exactly as the writer lays out a configuration.
QByteArray golden() { return kvtest::readAll(configPath(QStringLiteral("all-widgets.kvpalpix"))); }

class ConfigFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = QFileInfo(tmp.path()).canonicalFilePath();
        ASSERT_FALSE(golden().isEmpty());
    }

    QString path(const QString &name) const { return root + QLatin1Char('/') + name; }
    QString out(const QString &name = QString()) const
    {
        return path(QStringLiteral("GeneratedSource/")) + name;
    }

    void write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        ASSERT_TRUE(kvtest::writeAll(path(name), bytes));
    }

    kvtest::CliRun run(const QString &config)
    {
        return kvtest::runCli({ QStringLiteral("-c"), path(config) }, root);
    }

    // The lines of a successful run that writes the source and the header,
    // after the given lines.
    QString savedSourceAndHeader(const QString &before) const
    {
        return before
            + QStringLiteral("Successfully saved file %1.\nSuccessfully saved file %2.\n"
                             "Success.\n")
                  .arg(out(QStringLiteral("kvcfg_palpix.c")),
                       out(QStringLiteral("kvcfg_palpix.h")));
    }

    // A refused configuration: the echo line, one error line, exit code 1,
    // nothing written and the file left alone.
    void expectRefused(const QString &config, const QByteArray &bytes, const QString &message)
    {
        const auto r = run(config);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, QStringLiteral("--config=%1\nError: %2\n").arg(path(config), message));
        EXPECT_EQ(r.err, QString());
        EXPECT_FALSE(QFileInfo::exists(out()));
        EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(path(config)), bytes);
    }

    QTemporaryDir tmp;
    QString root;
};

} // namespace

TEST_F(ConfigFile, GoldenConfigurationIsLeftAsItIs)
{
    write(QStringLiteral("c.kvpalpix"), golden());
    const QString echo = QStringLiteral("--config=%1\n").arg(path(QStringLiteral("c.kvpalpix")));
    for (int i = 0; i < 2; ++i) {
        const auto r = run(QStringLiteral("c.kvpalpix"));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, savedSourceAndHeader(echo));
        EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(path(QStringLiteral("c.kvpalpix"))),
                            golden());
    }
}

// A configuration read from a file of another name is saved beside it under
// the configuration's name: the model writes back exactly what it read.
TEST_F(ConfigFile, GoldenConfigurationIsWrittenBackByteForByte)
{
    write(QStringLiteral("board.xml"), golden());
    const auto r = run(QStringLiteral("board.xml"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              savedSourceAndHeader(QStringLiteral("--config=%1\nSuccessfully saved file %2.\n")
                                       .arg(path(QStringLiteral("board.xml")),
                                            path(QStringLiteral("board.kvpalpix")))));
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(path(QStringLiteral("board.kvpalpix"))),
                        golden());

    const auto again = run(QStringLiteral("board.kvpalpix"));
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out,
              savedSourceAndHeader(
                  QStringLiteral("--config=%1\n").arg(path(QStringLiteral("board.kvpalpix")))));
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(path(QStringLiteral("board.kvpalpix"))),
                        golden());
}

// What the reader does not know is skipped or ignored: other elements with
// their content, other attributes, unknown property ids, property ids in
// another letter case, a group order of its own. Enumeration texts that are
// no key fall back to the first choice where there is one (the file was
// made so that this gives the golden's values).
TEST_F(ConfigFile, UnknownIdsElementsAndKeysAreReadAsTheFormatSays)
{
    write(QStringLiteral("board.xml"),
          kvtest::readAll(configPath(QStringLiteral("unknown-ids-and-keys.kvpalpix"))));
    const auto r = run(QStringLiteral("board.xml"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(path(QStringLiteral("board.kvpalpix"))),
                        golden());
}

TEST_F(ConfigFile, MigrationFromAHeaderRoundTrips)
{
    QByteArray header = "/* kvcfg_palpix.h of an older release */\n"
                        "#if 0\n"
                        "PALPIX_CONFIG_START\n";
    header += golden();
    header += "PALPIX_CONFIG_END\n"
              "#endif\n";
    write(QStringLiteral("GeneratedSource/kvcfg_palpix.h"), header);
    const QString config = path(QStringLiteral("board.kvpalpix"));
    const auto r = run(QStringLiteral("board.kvpalpix"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              savedSourceAndHeader(QStringLiteral("--config=%1\n"
                                                  "Migration from file: %2\n"
                                                  "Successfully saved file %1.\n")
                                       .arg(config, out(QStringLiteral("kvcfg_palpix.h")))));
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(config), golden());
}

struct CheckFile
{
    const char *file;
    QStringList errors;
};

class ConfigFileChecks : public ConfigFile, public ::testing::WithParamInterface<CheckFile>
{
};

// A configuration that breaks the rules is refused with the numbered list of
// every broken rule.
TEST_P(ConfigFileChecks, PrintsTheNumberedErrorListAndWritesNothing)
{
    const QString file = QString::fromLatin1(GetParam().file);
    const QByteArray bytes = kvtest::readAll(configPath(QStringLiteral("checks/") + file));
    ASSERT_FALSE(bytes.isEmpty());
    write(file, bytes);
    QStringList lines;
    for (const QString &error : GetParam().errors)
        lines.append(QStringLiteral("%1. %2.").arg(lines.size() + 1).arg(error));
    expectRefused(file, bytes,
                  QStringLiteral("The configuration contains errors:\n%1\nPlease fix them in order "
                                 "to save the configuration.")
                      .arg(lines.join(QLatin1Char('\n'))));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ConfigFileChecks,
    ::testing::Values(
        CheckFile { "multi-frequency-tunevo.kvpalpix",
                    { "The multi-frequency scan is incompatible with Tunevo" } },
        CheckFile { "sinking-tunevo.kvpalpix",
                    { "IDAC sinking mode is incompatible with Tunevo" } },
        CheckFile { "autocal-tunevo.kvpalpix",
                    { "IDAC auto-calibration should be enabled when Tunevo mode is "
                      "selected" } },
        CheckFile { "shield-tank-mcv.kvpalpix",
                    { "Shield tank electrode cannot be enabled when MCV sensing mode is "
                      "used" } },
        CheckFile { "finger-capacitance-full-tunevo.kvpalpix",
                    { "Finger capacitance value for widget Slider is out of range. The "
                      "valid range is from 0.1 to 1" } },
        CheckFile { "finger-capacitance-tunevo.kvpalpix",
                    { "Finger capacitance value for widget Approach is out of range. The "
                      "valid range is from 0.02 to 20.48" } },
        CheckFile { "all-rules.kvpalpix",
                    { "The multi-frequency scan is incompatible with Tunevo",
                      "IDAC sinking mode is incompatible with Tunevo",
                      "IDAC auto-calibration should be enabled when Tunevo mode is "
                      "selected",
                      "Shield tank electrode cannot be enabled when MCV sensing mode is "
                      "used",
                      "Finger capacitance value for widget Volume is out of range. The "
                      "valid range is from 0.1 to 1",
                      "Finger capacitance value for widget Dial is out of range. The "
                      "valid range is from 0.1 to 1" } }));

struct RefusedFile
{
    const char *file;
    const char *message;
};

class ConfigFileRefused : public ConfigFile, public ::testing::WithParamInterface<RefusedFile>
{
};

// What the generated sources could not carry ends the run at once, with the
// object and the offending text named.
TEST_P(ConfigFileRefused, EndsTheRunWithTheReason)
{
    const QString file = QString::fromLatin1(GetParam().file);
    const QByteArray bytes = kvtest::readAll(configPath(QStringLiteral("refused/") + file));
    ASSERT_FALSE(bytes.isEmpty());
    write(file, bytes);
    expectRefused(file, bytes, QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigFileRefused,
    ::testing::Values(
        RefusedFile { "invalid-widget-name.kvpalpix",
                      "Invalid widget name '1st': Widget name should not start with a "
                      "digit" },
        RefusedFile { "duplicate-widget-name.kvpalpix", "Widget with name pad already exists" },
        RefusedFile { "invalid-electrode-name.kvpalpix",
                      "Invalid electrode name 'Sns-0' in widget Button0: Electrode name "
                      "should contain only letters and digits" },
        RefusedFile { "duplicate-electrode-name.kvpalpix",
                      "Electrode with name SNS0 already exists in widget Slider" },
        RefusedFile { "impossible-electrode-kind.kvpalpix",
                      "Electrode Sns0 of widget Keys cannot be of kind Sensor: Invalid "
                      "combination of sensing mode and electrode kind" },
        RefusedFile { "unknown-resolution-key.kvpalpix",
                      "Widget Button0: Property RESOLUTION does not accept the value "
                      "'RES5BIT'" },
        RefusedFile { "oversized-columns.kvpalpix",
                      "Widget Pad has 256 columns and 2 rows of electrodes; at most 255 of "
                      "each are possible" },
        RefusedFile { "oversized-centroids.kvpalpix",
                      "Number of reported centroids 4 exceeds the maximum of 3" },
        RefusedFile { "oversized-fingers.kvpalpix",
                      "Number of reported fingers 2147483647 exceeds the maximum of 3" },
        RefusedFile { "oversized-shields.kvpalpix",
                      "Total shield count 100000 exceeds the maximum of 255" },
        RefusedFile { "oversized-pins.kvpalpix",
                      "Electrode Sns0 of widget Key: Property PINS has 256 entries; at most 255 "
                      "are possible" },
        RefusedFile { "oversized-vref.kvpalpix",
                      "Property SCV_VREF value 65536 exceeds the maximum of 65535" },
        RefusedFile { "oversized-sensor-total.kvpalpix",
                      "Total sensor count 4097 exceeds the maximum of 4096 with widget Key" },
        RefusedFile { "shared-full-name.kvpalpix",
                      "Electrode B_C of widget A and electrode C of widget A_B have the same "
                      "full name A_B_C" },
        RefusedFile { "identifier-clash.kvpalpix",
                      "The generated identifier KV_PALPIX_BUTTONS_WDGT_ID would stand for both "
                      "widget Buttons and sensor WDGT of widget Buttons" },
        RefusedFile { "mcv-identifier-clash.kvpalpix",
                      "The generated identifier KV_PALPIX_PAD_RX1_TX0_ID would stand for both "
                      "node Rx1 Tx0 of widget Pad and Tx line 0 of widget Pad_RX1" }));

// Shapes of hostile files, made here rather than kept as fixtures: each must
// end in an "Error:" line, quickly and without building what it refuses.
struct HostileShape
{
    const char *name;
    QByteArray (*make)();
    const char *message;
};

QByteArray configurationWith(const QByteArray &widgets)
{
    return QByteArrayLiteral("<?xml version=\"1.0\"?>\n"
                             "<Configuration app=\"Palpix\" major=\"2\" minor=\"0\"><Widgets>")
        + widgets + QByteArrayLiteral("</Widgets></Configuration>\n");
}

using kvtest::touchpad;

QByteArray oneLargeTouchpad() { return configurationWith(touchpad("Pad", 255, 255)); }

QByteArray fourLargeTouchpads()
{
    QByteArray widgets;
    for (int i = 0; i < 4; ++i)
        widgets += touchpad("Pad" + QByteArray::number(i), 255, 255);
    return configurationWith(widgets);
}

QByteArray bareTouchpads()
{
    return configurationWith(QByteArray("<Widget type=\"MCV_TOUCHPAD\"/>").repeated(2000));
}

QByteArray longSlider()
{
    QByteArray xml = "<Widget id=\"Slider\" type=\"LINEAR_SLIDER\"><Electrodes>";
    for (int i = 0; i < 30000; ++i)
        xml += "<Electrode id=\"Sns" + QByteArray::number(i) + "\" kind=\"Sensor\"/>";
    return configurationWith(xml + "</Electrodes></Widget>");
}

QByteArray longPinList()
{
    QByteArray pins = QByteArray("Key_Sns0,").repeated(10 * 1024 * 1024 / 9);
    pins.chop(1);
    return configurationWith("<Widget id=\"Key\" type=\"SCV_BUTTON\"><Electrodes>"
                             "<Electrode id=\"Sns0\" kind=\"Sensor\"><ElectrodeProperties>"
                             "<Property id=\"PINS\" value=\""
                             + pins
                             + "\"/></ElectrodeProperties></Electrode></Electrodes></Widget>");
}

QByteArray manyWidgets()
{
    return configurationWith(
        QByteArray("<Widget type=\"PROXIMITY\"><Electrodes/></Widget>").repeated(300));
}

QByteArray manyElectrodeLines()
{
    QByteArray widgets;
    for (int i = 0; i < 20; ++i)
        widgets += touchpad("Lines" + QByteArray::number(i), 255, 0);
    return configurationWith(widgets);
}

class ConfigFileHostile : public ConfigFile, public ::testing::WithParamInterface<HostileShape>
{
};

TEST_P(ConfigFileHostile, IsRefusedQuickly)
{
    const QString file = QStringLiteral("hostile.kvpalpix");
    const QByteArray bytes = GetParam().make();
    write(file, bytes);
    QElapsedTimer timer;
    timer.start();
    expectRefused(file, bytes, QString::fromUtf8(GetParam().message));
    // Far below what building the refused model took (seconds to minutes),
    // with room for the sanitizers.
    EXPECT_LT(timer.elapsed(), 30000);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ConfigFileHostile,
    ::testing::Values(
        HostileShape { "OneLargeTouchpad", oneLargeTouchpad,
                       "Total sensor count 65025 exceeds the maximum of 4096 with widget Pad" },
        HostileShape { "FourLargeTouchpads", fourLargeTouchpads,
                       "Total sensor count 65025 exceeds the maximum of 4096 with widget Pad0" },
        HostileShape { "BareTouchpads", bareTouchpads,
                       "Total sensor count 4104 exceeds the maximum of 4096 with widget "
                       "Touchpad113" },
        HostileShape { "LongSlider", longSlider,
                       "Widget Slider has 30000 columns and 0 rows of electrodes; at most 255 of "
                       "each are possible" },
        HostileShape { "LongPinList", longPinList,
                       "Electrode Sns0 of widget Key: Property PINS has 1165084 entries; at most "
                       "255 are possible" },
        HostileShape { "ManyWidgets", manyWidgets, "Widget count 300 exceeds the maximum of 256" },
        HostileShape { "ManyElectrodeLines", manyElectrodeLines,
                       "Total electrode count exceeds the maximum of 4096 with widget Lines16" }),
    [](const ::testing::TestParamInfo<HostileShape> &info) {
        return std::string(info.param.name);
    });

class ConfigFileMalformed : public ConfigFile, public ::testing::WithParamInterface<const char *>
{
};

// A document that is not well-formed fails with the XML reader's own
// message, wherever in the body the fault is.
TEST_P(ConfigFileMalformed, FailsWithTheReadersMessage)
{
    const QString file = QString::fromLatin1(GetParam());
    const QByteArray bytes = kvtest::readAll(configPath(QStringLiteral("malformed/") + file));
    ASSERT_FALSE(bytes.isEmpty());
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    ASSERT_TRUE(reader.hasError());
    write(file, bytes);
    expectRefused(file, bytes, reader.errorString());
}

INSTANTIATE_TEST_SUITE_P(Files, ConfigFileMalformed,
                         ::testing::Values("mismatched-tags.kvpalpix", "truncated.kvpalpix",
                                           "unquoted-attribute.kvpalpix",
                                           "undeclared-entity.kvpalpix",
                                           "duplicate-attribute.kvpalpix", "second-root.kvpalpix"));
