// End-to-end generation of the sensing header and source: the real program
// on the configurations under data/codegen, compared with hand-derived
// expected files. Date and user are fixed through the environment.
#include "common/KvTestUtil.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

const QStringList fixedEnvironment = { QStringLiteral("KV_FIXED_DATETIME=2024-01-02T03:04:05"),
                                       QStringLiteral("USER=kvtest"),
                                       QStringLiteral("USERNAME=kvtest") };

class KvCodeGeneration : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

    // Copies the case's configuration into the temporary directory (the
    // program may rewrite it) and generates into out/.
    kvtest::CliRun generate(const QString &caseName)
    {
        const QString config = caseName + QStringLiteral(".kvpalpix");
        const QByteArray bytes = kvtest::readAll(
            kvtest::dataPath(QStringLiteral("codegen/%1/%2").arg(caseName, config)));
        EXPECT_FALSE(bytes.isEmpty()) << caseName.toStdString();
        EXPECT_TRUE(kvtest::writeAll(tmp.filePath(config), bytes));
        return kvtest::runCliWithEnvironment({ QStringLiteral("--config"), config,
                                               QStringLiteral("--output-dir"),
                                               QStringLiteral("out") },
                                             fixedEnvironment, tmp.path());
    }

    QByteArray output(const QString &name) const
    {
        return kvtest::readAll(tmp.filePath(QStringLiteral("out/") + name));
    }

    QTemporaryDir tmp;
};

} // namespace

TEST_P(KvCodeGeneration, WritesTheExpectedHeaderAndSource)
{
    const QString caseName = QString::fromLatin1(GetParam());
    const kvtest::CliRun run = generate(caseName);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("Success.\n"))) << run.out.toStdString();
    for (const char *file : { "kvcfg_palpix.h", "kvcfg_palpix.c" }) {
        const QString name = QLatin1String(file);
        const QByteArray expected = kvtest::readAll(
            kvtest::dataPath(QStringLiteral("codegen/%1/expected/%2").arg(caseName, name)));
        ASSERT_FALSE(expected.isEmpty()) << file;
        EXPECT_PRED_FORMAT2(kvtest::sameText, output(name), expected)
            << caseName.toStdString() << "/" << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KvCodeGeneration,
                         ::testing::Values("scv_two_buttons", "diplexed_slider",
                                           "diplexed_slider_two_centroids", "scv_touchpad_gestures",
                                           "scv_two_touchpads", "mcv_touchpad", "proximity_mfs"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

// An electrode may name as its one pin a pin that no electrode's own run of
// pin configurations holds (here a shield pin); it then points nowhere, which
// must still be C.
TEST_F(KvCodeGeneration, ElectrodeWithoutPinConfigurationPointsToNull)
{
    const kvtest::CliRun run = generate(QStringLiteral("pin_sharing"));
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    const QString source = QString::fromUtf8(output(QStringLiteral("kvcfg_palpix.c")));
    EXPECT_TRUE(source.contains(QStringLiteral("    { /* Button1_Sns0 */\n"
                                               "        .ptrPin = &kv_palpix_pinConfig[0u],\n"
                                               "        .type = KV_PALPIX_ELTD_TYPE_SELF_E,\n"
                                               "        .numPins = 1u,\n")));
    EXPECT_TRUE(source.contains(QStringLiteral("    { /* Button2_Sns0 */\n"
                                               "        .ptrPin = NULL,\n"
                                               "        .type = KV_PALPIX_ELTD_TYPE_SELF_E,\n"
                                               "        .numPins = 0u,\n")));
    EXPECT_FALSE(source.contains(QStringLiteral("= ,")));
    // The shared pin is configured once, the shield pin only in the shield array.
    EXPECT_TRUE(source.contains(
        QRegularExpression(QStringLiteral("\n#define KV_PALPIX_PIN_COUNT +\\(1u\\)\n"))));
    EXPECT_EQ(source.count(QStringLiteral("{ /* Button0_Sns0 */\n        Button0_Sns0_PORT,")), 1);
    EXPECT_EQ(source.count(QStringLiteral("{ /* Shield0 */\n        Shield0_PORT,")), 1);
}
