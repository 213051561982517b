// The editor side of the configuration-file manager, on a small model of our
// own whose body is one attribute.
#include "config_toolkit/KvConfigFileManager.h"
#include "config_toolkit/KvTestFileManager.h"
#include "config_toolkit/KvGeneratorUtils.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;

namespace {

// The model is empty exactly when value is empty, and a reset clears value. stored counts calls to
// storeProjectValues.
class ValueModel : public KvConfigurationBase
{
public:
    ValueModel() : KvConfigurationBase(2, 0) { }
    bool isEmpty() const override { return value.isEmpty(); }
    void resetToDefaults() override { value.clear(); }
    void storeProjectValues() override { ++stored; }
    QString value;
    int stored = 0;
};

// The body is a single Value element. Header and source texts carry the current value, so
// generated output shows which value was written.
class ValueManager : public KvTestFileManager
{
public:
    explicit ValueManager(ValueModel *model) : KvTestFileManager(model), model(model) { }
    void generateTexts(QString &xml, QString *header, QString *source) override
    {
        xml = xmlText();
        if (header)
            *header = QStringLiteral("// header ") + model->value;
        if (source)
            *source = QStringLiteral("// source ") + model->value;
    }
    void writeXml(QXmlStreamWriter &writer) override
    {
        writer.writeTextElement(QStringLiteral("Value"), model->value);
    }
    KvError readXml(QXmlStreamReader &reader, int, int) override
    {
        // Stops at the end of the enclosing element. Unknown children are skipped whole, so the
        // reader stays on the body's own elements.
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Value"))
                model->value = reader.readElementText();
            else
                reader.skipCurrentElement();
        }
        return KvError::success();
    }
    ValueModel *model;
};

class EditorOps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = QFileInfo(dir.path()).canonicalFilePath() + QLatin1Char('/');
        previousDir = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(previousDir); }

    QTemporaryDir dir;
    QString root;
    QString previousDir;
    ValueModel model;
    // Members initialize in declaration order, so model exists before manager takes its address.
    ValueManager manager { &model };
};

TEST_F(EditorOps, ClosedAndUntitledStates)
{
    EXPECT_EQ(manager.statusText(), "(Closed)");
    EXPECT_FALSE(manager.isModified());
    EXPECT_EQ(manager.displayName(), "Untitled");

    // Counts configFileChanged emissions: one for newConfiguration and one more for
    // closeConfiguration.
    QSignalSpy changed(&manager, &KvConfigFileManager::configFileChanged);
    manager.newConfiguration();
    EXPECT_TRUE(manager.isOpen());
    EXPECT_EQ(manager.statusText(), "");
    EXPECT_EQ(manager.displayName(), "Untitled");
    EXPECT_FALSE(manager.isModified());
    EXPECT_EQ(changed.count(), 1);

    model.value = QStringLiteral("edited");
    EXPECT_TRUE(manager.isModified());
    model.loading = true;
    // isModified follows the model's value but reports false while the model's loading flag is
    // set.
    EXPECT_FALSE(manager.isModified());
    model.loading = false;

    manager.closeConfiguration();
    EXPECT_FALSE(manager.isOpen());
    EXPECT_EQ(manager.statusText(), "(Closed)");
    // Closing resets the model, so value is empty again.
    EXPECT_EQ(model.value, "");
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(EditorOps, StatusTextOfAnOpenFile)
{
    kvtest::writeAll(root + QStringLiteral("a.cfg"),
                     "<Configuration app=\"Tool\"><Value>v</Value></Configuration>\n");
    ASSERT_FALSE(manager.load(root + QStringLiteral("a.cfg")).isError());
    EXPECT_EQ(model.value, "v");
    // The status text has three lines: the XML path with its modification time in Qt::TextDate
    // form, then the header and source paths under GeneratedSource beside it.
    const QString expected = QStringLiteral("xml: %1a.cfg (%2)\nheader: %1GeneratedSource/gen.h\n"
                                            "source: %1GeneratedSource/gen.c")
                                     .arg(root, QFileInfo(root + QStringLiteral("a.cfg"))
                                                        .lastModified()
                                                        .toString(Qt::TextDate));
    EXPECT_EQ(manager.statusText(), expected);
    EXPECT_FALSE(manager.isChangedOnDisk());
    // The version text joins the 2 and 0 given to the model's constructor with a dot.
    EXPECT_EQ(manager.configVersionText(), "2.0");
    EXPECT_EQ(manager.currentPath(), root + QStringLiteral("a.cfg"));
}

TEST_F(EditorOps, ResetStoresTheBaselineWithoutReadingAFile)
{
    manager.newConfiguration();
    model.value = QStringLiteral("x");
    model.setModified(true);
    const int before = model.stored;
    // Reset returns to the defaults, clears modified and calls storeProjectValues once. The XML
    // baseline becomes the current text, so nothing counts as changed.
    manager.resetConfiguration();
    EXPECT_EQ(model.value, "");
    EXPECT_FALSE(model.isModified());
    EXPECT_FALSE(model.loading);
    EXPECT_EQ(model.stored, before + 1);
    EXPECT_EQ(manager.lastXml(), manager.xmlText());
}

TEST_F(EditorOps, SaveXmlToAnotherPathKeepsTheBaseline)
{
    kvtest::writeAll(root + QStringLiteral("a.cfg"),
                     "<Configuration app=\"Tool\"><Value>v</Value></Configuration>\n");
    ASSERT_FALSE(manager.load(root + QStringLiteral("a.cfg")).isError());
    model.value = QStringLiteral("changed");
    model.setModified(true);
    const QString baseline = manager.lastXml();

    // The missing "copy" directory is created. Writing elsewhere keeps both the baseline and the
    // modified flag, while the file holds xmlText plus a trailing newline.
    ASSERT_FALSE(manager.saveXmlTo(root + QStringLiteral("copy/b.cfg")).isError());
    EXPECT_EQ(manager.lastXml(), baseline);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(readFileText(root + QStringLiteral("copy/b.cfg")), manager.xmlText() + QLatin1Char('\n'));

    // Saving to the configuration's own path makes the current text the baseline and clears
    // modified.
    ASSERT_FALSE(manager.saveXmlTo(root + QStringLiteral("a.cfg")).isError());
    EXPECT_EQ(manager.lastXml(), manager.xmlText());
    EXPECT_FALSE(model.isModified());
}

TEST_F(EditorOps, OpenAndGenerateWritesAllAndFallsBackOnFailure)
{
    manager.newConfiguration();
    model.value = QStringLiteral("w");
    ASSERT_FALSE(manager.openAndGenerate(root + QStringLiteral("n.cfg")).isError());
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("n.cfg")));
    // The generated header is the header text with a newline appended.
    EXPECT_EQ(readFileText(root + QStringLiteral("GeneratedSource/gen.h")), "// header w\n");
    EXPECT_EQ(manager.configFilePath(), root + QStringLiteral("n.cfg"));

    kvtest::writeAll(root + QStringLiteral("blocker"), "x");
    // "blocker" is a plain file, so the directory "blocker/sub/" cannot be created. The error
    // names that directory with its trailing slash, and the configuration path stays n.cfg.
    const KvError failed = manager.openAndGenerate(root + QStringLiteral("blocker/sub/m.cfg"));
    ASSERT_TRUE(failed.isError());
    EXPECT_EQ(failed.message(),
              QStringLiteral("Cannot create directory '%1blocker/sub/'.").arg(root));
    EXPECT_EQ(manager.configFilePath(), root + QStringLiteral("n.cfg"));
}

TEST_F(EditorOps, SentinelInTheOutputDirectory)
{
    manager.newConfiguration();
    ASSERT_FALSE(manager.openAndGenerate(root + QStringLiteral("s.cfg")).isError());
    ASSERT_FALSE(manager.writeSentinel(QStringLiteral("gen")).isError());
    // Given the base name "gen", the sentinel is written as gen.timestamp in the GeneratedSource
    // directory.
    const QString sentinel = readFileText(root + QStringLiteral("GeneratedSource/gen.timestamp"));
    EXPECT_TRUE(sentinel.contains(QStringLiteral("* File Name: gen.timestamp\n")));
    EXPECT_TRUE(sentinel.contains(
            QStringLiteral("Sentinel file for determining if generated source is up to date.")));
}

TEST_F(EditorOps, MigratedHeaderShowsInTheStatus)
{
    QDir().mkpath(root + QStringLiteral("GeneratedSource"));
    kvtest::writeAll(root + QStringLiteral("GeneratedSource/gen.h"),
                     "START\n<Configuration><Value>h</Value></Configuration>\nEND\n");
    // The configuration is read from the text between the header's start and end markers. The
    // configuration path becomes gen.cfg in the parent of GeneratedSource.
    ASSERT_FALSE(manager.load(root + QStringLiteral("GeneratedSource/gen.h")).isError());
    EXPECT_EQ(model.value, "h");
    EXPECT_EQ(manager.configFilePath(), root + QStringLiteral("gen.cfg"));
    EXPECT_TRUE(manager.statusText().endsWith(
            QStringLiteral("\nloaded :%1GeneratedSource/gen.h").arg(root)));
    // Loaded from a file of another name into a non-empty model: the next
    // save must write the configuration file.
    EXPECT_TRUE(manager.lastXml().isEmpty());
    EXPECT_TRUE(model.isModified());
}

// After a failed load of a file given to the editor, the window reloads:
// the model is reset and takes what the file holds when it reads.
TEST_F(EditorOps, ReloadResetsTheModelAndReadsTheFileAgain)
{
    const QString file = root + QStringLiteral("r.cfg");
    kvtest::writeAll(file, "<Configuration app=\"Tool\"><Value>on disk</Value></Configuration>\n");
    ASSERT_FALSE(manager.load(file).isError());
    model.value = QStringLiteral("edited");
    // The loading signal may fire more than once during a reload, so only at least one emission is
    // required. loaded must fire exactly once.
    QSignalSpy loading(&model, &KvConfigurationBase::configLoading);
    QSignalSpy loaded(&model, &KvConfigurationBase::configLoaded);
    manager.reload();
    EXPECT_EQ(model.value, "on disk");
    EXPECT_FALSE(model.loading);
    EXPECT_GE(loading.count(), 1);
    EXPECT_EQ(loaded.count(), 1);

    // A file that is gone leaves the defaults.
    QFile::remove(file);
    model.value = QStringLiteral("edited");
    manager.reload();
    // With the file gone, the reset defaults remain, and the configuration path is still the
    // missing file.
    EXPECT_EQ(model.value, "");
    EXPECT_FALSE(model.loading);
    EXPECT_EQ(manager.configFilePath(), file);
}

TEST_F(EditorOps, ModeFlagsAreReadable)
{
    EXPECT_FALSE(manager.configFromCommandLine());
    EXPECT_FALSE(manager.commandLineMode());
    // All three flags start false. The setters below change only the first two, and each getter
    // reports what was set.
    EXPECT_FALSE(manager.forceXmlWrite());
    manager.setConfigFromCommandLine(true);
    manager.setCommandLineMode(true);
    EXPECT_TRUE(manager.configFromCommandLine());
    EXPECT_TRUE(manager.commandLineMode());
}

} // namespace
