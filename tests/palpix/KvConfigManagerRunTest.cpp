// The command-line run of the sensing tool's file manager serialises its
// model once when nothing changes it after the load; the files it writes,
// and whether it rewrites the configuration, must be those of a run that
// serialises again before the save.
#include "common/KvTestUtil.h"
#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvCommandLine.h"
#include "palpix/KvConfigManager.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/properties/KvGeneralProperties.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::palpix;
using orvo::config_toolkit::KvCommandLine;
using orvo::config_toolkit::KvError;

namespace {

// A model that does not count its changes: its manager serialises before
// every save, as every run did before the revision was kept.
class UncountedConfiguration : public KvConfiguration
{
public:
    using KvConfiguration::KvConfiguration;
    // Returning no revision leaves the manager unable to tell whether the model changed since the
    // load, so a run with this model serialises again before every save; the test expects two
    // serialisations from it in every case.
    std::optional<quint64> contentRevision() const override { return std::nullopt; }
};

// Counts the serialisations and changes the model between load and save
// as the case asks.
class RunManager : public KvConfigManager
{
public:
    using KvConfigManager::KvConfigManager;
    // Counts each serialisation and then lets the base class write, so counting never alters the
    // output being compared.
    void writeXml(QXmlStreamWriter &writer) override
    {
        ++serialisations;
        KvConfigManager::writeXml(writer);
    }
    // The hook runs after the load and before the base generate writes anything, so a change made
    // here is one the run must still notice and save.
    KvError generate() override
    {
        if (changeBeforeSave)
            changeBeforeSave(*sensingConfiguration());
        return KvConfigManager::generate();
    }
    // Read into RunResult once runCommandLine returns.
    int serialisations = 0;
    // Left empty in the Unchanged and MigratedFromHeader cases, and the if above then skips it.
    std::function<void(KvConfiguration &)> changeBeforeSave;
};

// Where a run loads from: a configuration file, or a header of the old kind that holds the
// configuration between the start and end markers.
enum class Input { Configuration, OldHeader };

// One case: the change to make before the save, whether the configuration file must end up
// rewritten, and how many serialisations the counted model may make.
struct RunCase
{
    const char *name;
    Input input;
    std::function<void(KvConfiguration &)> change;
    bool rewritten;
    // Applies to the counted model only; the uncounted one is held to 2 in every case.
    int serialisations;
};

struct RunResult
{
    // Starts at -1 so that a run that never reports an exit code fails the check for 0.
    int exitCode = -1;
    int serialisations = 0;
    bool configRewritten = false;
    QByteArray config;
    QByteArray source;
    QByteArray header;
};

// A fixed old modification time given to the configuration file before the run; any write by the
// run replaces it, which is how configRewritten detects a rewrite.
const QDateTime agedTime = QDateTime::fromSecsSinceEpoch(1000000000);

class ConfigManagerRun : public ::testing::TestWithParam<RunCase>
{
protected:
    void SetUp() override
    {
        // The generated texts carry the application name and version, so both runs of a case must
        // see the same ones for their bytes to match.
        initPalpixResources();
        orvo::config_toolkit::initApplicationInfo(QStringLiteral("PalPix Configurator"), 2, 0, 0,
                                                  1483);
        // Saved so that TearDown can restore whatever working directory the run leaves behind.
        previousDir = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(previousDir); }

    // Runs one command-line load and save in root with the given model type and gathers what it
    // wrote; root must end in a slash because every path here is joined by plain concatenation.
    template<typename Configuration>
    RunResult run(const QString &root)
    {
        const QByteArray example =
            kvtest::readAll(QStringLiteral(KV_SOURCE_DIR "/examples/example.kvpalpix"));
        EXPECT_FALSE(example.isEmpty());
        const QString config = root + QStringLiteral("c.kvpalpix");
        const QString out = root + QStringLiteral("GeneratedSource/");
        if (GetParam().input == Input::Configuration) {
            EXPECT_TRUE(kvtest::writeAll(config, example));
            QFile file(config);
            // The time is set after the file is written, so from here on only a write by the run
            // itself can move it.
            EXPECT_TRUE(file.open(QIODevice::ReadWrite)
                        && file.setFileTime(agedTime, QFileDevice::FileModificationTime));
        } else {
            // A header of the old kind that carries the configuration.
            EXPECT_TRUE(QDir().mkpath(out));
            // The old header holds the XML from the Configuration element on, without the
            // document's prologue.
            const int start = example.indexOf("<Configuration");
            EXPECT_GE(start, 0);
            // In this case no c.kvpalpix is written beforehand, so the only copy of the
            // configuration is the text between these markers in the output directory.
            EXPECT_TRUE(kvtest::writeAll(out + QStringLiteral("kvcfg_palpix.h"),
                                         "PALPIX_CONFIG_START\n" + example.mid(start)
                                             + "PALPIX_CONFIG_END\n"));
        }

        Configuration configuration(2, 0);
        RunManager manager(&configuration);
        manager.changeBeforeSave = GetParam().change;
        // Relative paths resolve against root; only --config is passed, so the output directory is
        // left to its default, which the reads below take to be GeneratedSource under root.
        KvCommandLine commandLine(QString(), false, QDir(root));
        commandLine.addConfigOption();
        commandLine.addOutputDirOption();
        EXPECT_TRUE(
            commandLine.parse({ QStringLiteral("prog"), QStringLiteral("--config"), config }));

        RunResult result;
        ::testing::internal::CaptureStdout();
        result.exitCode = manager.runCommandLine(commandLine);
        ::testing::internal::GetCapturedStdout();
        result.serialisations = manager.serialisations;
        result.configRewritten = QFileInfo(config).lastModified() != agedTime;
        result.config = kvtest::readAll(config);
        result.source = kvtest::readAll(out + QStringLiteral("kvcfg_palpix.c"));
        result.header = kvtest::readAll(out + QStringLiteral("kvcfg_palpix.h"));
        return result;
    }

    // Gives both runs of a case the same fixed date and time, so any date written into the files
    // is identical and the texts can be compared byte for byte.
    kvtest::ScopedClock clock { QDateTime(QDate(2031, 12, 30), QTime(23, 58, 7)) };
    QString previousDir;
};

} // namespace

// Each case runs twice in separate temporary directories, once with a model that counts its
// changes and once with one that cannot, and both runs must write the same configuration, source
// and header.
TEST_P(ConfigManagerRun, WritesWhatARunThatSerialisesAgainWrites)
{
    QTemporaryDir counted;
    QTemporaryDir uncounted;
    ASSERT_TRUE(counted.isValid() && uncounted.isValid());
    const RunResult r = run<KvConfiguration>(counted.path() + QLatin1Char('/'));
    const RunResult before = run<UncountedConfiguration>(uncounted.path() + QLatin1Char('/'));

    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(before.exitCode, 0);
    EXPECT_EQ(r.configRewritten, GetParam().rewritten);
    EXPECT_EQ(before.configRewritten, GetParam().rewritten);
    EXPECT_EQ(r.serialisations, GetParam().serialisations);
    // Two: the serialisation a run always makes, plus the one it makes before the save because it
    // cannot tell the model is unchanged.
    EXPECT_EQ(before.serialisations, 2);
    EXPECT_FALSE(r.source.isEmpty());
    EXPECT_FALSE(r.header.isEmpty());
    // Comparing the bytes is what proves that skipping the second serialisation loses nothing.
    EXPECT_EQ(r.config, before.config);
    EXPECT_EQ(r.source, before.source);
    EXPECT_EQ(r.header, before.header);
}

// Cases are named by their name field; Unchanged is the only case that skips both the rewrite and
// the second serialisation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigManagerRun,
    ::testing::Values(RunCase { "Unchanged", Input::Configuration, nullptr, false, 1 },
                      RunCase { "ValueChangedBeforeSave", Input::Configuration,
                                [](KvConfiguration &c) {
                                    // Flipping a boolean guarantees the new value differs from the
                                    // loaded one.
                                    auto *p = c.generalProperties()->regularRcIirFilterEn();
                                    p->setValue(!p->typedValue());
                                },
                                true, 2 },
                      // Set the way the tuner's register read-backs set them: no signal.
                      RunCase { "SilentValueBeforeSave", Input::Configuration,
                                [](KvConfiguration &c) {
                                    // The case still expects a rewrite and a second serialisation,
                                    // so the model's revision has to advance on this write even
                                    // though it emits no signal.
                                    c.scvProperties()->scvVref()->setIntValue(1234);
                                },
                                true, 2 },
                      RunCase { "WidgetAddedBeforeSave", Input::Configuration,
                                [](KvConfiguration &c) {
                                    // This changes the widget set rather than a property table,
                                    // and it must still count as a change.
                                    c.widgetSet()->addWidget(KvEnum::WidgetType::PROXIMITY,
                                                             QStringLiteral("Prox9"));
                                },
                                true, 2 },
                      // Written because it is new, from the text of the load.
                      RunCase { "MigratedFromHeader", Input::OldHeader, nullptr, true, 1 }),
    [](const ::testing::TestParamInfo<RunCase> &info) { return info.param.name; });
