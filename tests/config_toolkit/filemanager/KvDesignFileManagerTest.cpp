// The design-file manager over the real backend adapter. Each test builds, in
// a temporary directory, a device-support library (the versions of
// tests/data/devicesupport/plain, the marker template of
// tests/data/backend_adapter as its one personality, the synthetic devices of
// tests/data/chip_builder), a tools directory with the record tool, and
// copies of the marker design (one SYN-1 with the marker on blk[0]), with or
// without a hint naming the library. Saving with generation runs the record
// tool, which leaves a file in the design's "markers" directory: the proof
// that the library's code ran. Questions are answered by the scripted
// prompts and every message the user would see is in their trace.
// Where a backend answer cannot be had from real data (a failing save, a
// failing generation, chosen notices) a proxy in front of the real handler
// gives it.
#include "KvProxyBackend.h"
#include "KvScriptedPrompts.h"

#include "common/KvCopyDirectory.h"
#include "common/KvTestSettings.h"
#include "common/KvTestUtil.h"

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/filemanager/KvDesignFileDeviceModifier.h"
#include "config_toolkit/filemanager/KvDesignFileManager.h"
#include "config_toolkit/filemanager/KvDesignFileNotices.h"
#include "config_toolkit/filemanager/KvNewDesignData.h"
#include "config_toolkit/ipc/KvBackendAdapter.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoCommand>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace orvo::config_toolkit;
namespace wire = ::orvo::config::ipc;

namespace {

// A proxy that can also fail saves and generation and serve chosen notices.
class ScriptedBackend : public kvtest::KvProxyBackend
{
public:
    using KvProxyBackend::KvProxyBackend;

    // When set, each saveDesignFile call still goes to the base proxy first; only the answer it
    // reports is then replaced by a failure with the message "disk full". The save-failure test
    // expects that message as the text of the error it shows.
    bool failSave = false;
    bool failGeneration = false;
    // Empty (nullopt) lets the base proxy's notices through. Engaged, it replaces them on every
    // getNotices call, even when it holds an empty vector. A cleared list therefore means "no
    // notices", not "real notices".
    std::optional<std::vector<wire::KvNotice>> cannedNotices;

    // The base call runs before the flag is checked, so whatever the base proxy does still
    // happens. The flag changes only the result the manager sees.
    void saveDesignFile(wire::KvErr &r, const std::string &path) override
    {
        KvProxyBackend::saveDesignFile(r, path);
        if (failSave) {
            r.success = false;
            r.message = "disk full";
        }
    }
    // The same pattern as the save: the base runs generation first, then the reported result
    // becomes "generation failed". Because the override only replaces the reply, the save before
    // generation can still succeed.
    void generateCode(wire::KvErr &r, const bool waitForTools) override
    {
        KvProxyBackend::generateCode(r, waitForTools);
        if (failGeneration) {
            r.success = false;
            r.message = "generation failed";
        }
    }
    // The base is asked first, so its work on this call still happens; the canned list then
    // overwrites its answer.
    void getNotices(std::vector<wire::KvNotice> &r) override
    {
        KvProxyBackend::getNotices(r);
        if (cannedNotices)
            r = *cannedNotices;
    }
};

using ScriptedServer = kvtest::KvInnerServer<ScriptedBackend>;

// The manager with its backend behind the scripted proxy; the adapters it
// asked for are counted.
class TestManager : public KvDesignFileManager
{
public:
    // The prompts and the undo stack are made here and handed to the base. The static_cast below
    // is sound only because the base returns the very prompts object it was given.
    TestManager(const QString &libraryOverride, const QString &tools,
                std::optional<KvExpectedDevices> expected, QStringList *trace)
        : KvDesignFileManager(libraryOverride, tools, expected,
                              new kvtest::KvScriptedPrompts(trace), new QUndoStack),
          // Read back once the base holds them: a member of this class
          // cannot be written before its base is built.
          prompts(static_cast<kvtest::KvScriptedPrompts *>(KvFileManager::prompts()))
    { }

    // Null until an adapter has been made with a lock file, that is, until a design has been
    // opened or created through this manager.
    ScriptedBackend *proxy() { return server ? &server->inner : nullptr; }

    // The scripted prompts as their real type, so tests can queue answers and read callbacks that
    // the base interface does not expose.
    kvtest::KvScriptedPrompts *prompts;
    // Non-owning: the wrapped server is moved into the base as a unique_ptr. It is reassigned for
    // each adapter made with a lock file, so after a close and reopen it names the newest proxy.
    // Adapters made without a lock file leave it unchanged.
    ScriptedServer *server = nullptr;
    // Counted before the base is asked, so calls whose adapter fails to build are counted too.
    int adaptersMade = 0;
    // One entry per adapter request, in order. The new-design test expects exactly { true }: the
    // library was only probed and never locked.
    std::vector<bool> lockFlags;
    // Applied to each new proxy before the design is opened through it.
    std::function<void(ScriptedBackend &)> prepare;

    using KvDesignFileManager::loadFile;
    using KvDesignFileManager::saveFileOnly;

    // The id of the design's one device.
    QString deviceId()
    {
        // Empty unless the design has exactly one device, so with no design, or with two devices,
        // callers get an empty id.
        const auto devices = designDevices();
        return devices.size() == 1 ? QString::fromStdString(devices[0].id) : QString();
    }

protected:
    // Wraps each real adapter in the scripted proxy, so every backend call of the manager passes
    // through ScriptedBackend.
    KvResultOrError<std::unique_ptr<IKvBackendServer>>
    createBackendAdapter(const devicedb::KvDeviceSupportLibraryFinderChainBase &chain,
                         const QString &tools, bool noLockFile) override
    {
        ++adaptersMade;
        lockFlags.push_back(noLockFile);
        // The real adapter is built by the base, so the library, tools and lock handling are the
        // manager's own.
        auto made = KvDesignFileManager::createBackendAdapter(chain, tools, noLockFile);
        // A failure goes back unchanged and unwrapped: server and prepare stay untouched, and
        // adaptersMade still counts it.
        if (!made.hasValue())
            return made;
        // Ownership of the real server moves into the proxy server; from here on the returned
        // pointer owns both.
        auto wrapped = std::make_unique<ScriptedServer>(std::move(made.value()));
        // Only an adapter that holds the design's lock becomes the test's proxy. Library probes
        // from the new-design dialog pass noLockFile and are neither kept nor prepared.
        if (!noLockFile) {
            server = wrapped.get();
            if (prepare)
                prepare(server->inner);
        }
        return std::unique_ptr<IKvBackendServer>(std::move(wrapped));
    }
};

// Builds a backend notice record. ownerPathDisplay is always "SYN-1", whatever ownerPath is given,
// which is why a notice owned by SYN-1/blk[0] still shows "SYN-1" as its display name.
wire::KvNotice noticeRecord(wire::KvNoticeSeverity::type severity, bool rootCause,
                            const std::string &message,
                            std::vector<std::string> ownerPath = { "device", "SYN-1" })
{
    wire::KvNotice notice;
    notice.ownerPath = std::move(ownerPath);
    notice.severity = severity;
    notice.message = message;
    notice.isRootCause = rootCause;
    notice.ownerPathDisplay = "SYN-1";
    return notice;
}

// Each test gets a fresh temporary root with its own library ("lib"), tools ("tools") and design
// directories, plus a separate settings directory.
class DesignFileManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(settingsDir.isValid());
        // Each test gets its own settings directory, so settings written by one test, such as a
        // remembered library confirmation, are not seen by the next.
        kvtest::pointSettingsAt(settingsDir.path());
        // QSettings built with the default constructor reads the application's organization name,
        // so it is fixed here for the settings location above.
        QCoreApplication::setOrganizationName(QStringLiteral("KvDesignFileManagerTests"));
        root = QDir(tmp.path());
        makeLibrary(root.filePath(QStringLiteral("lib")));
        ASSERT_TRUE(kvtest::copyDirectory(
            kvtest::dataPath(QStringLiteral("devicesupport/plain/tools")), tools()));
        // The record tool goes under tools/record. Saving with generation runs it, and it leaves a
        // run.* file in the design's markers directory.
        const QString tool = tools() + QStringLiteral("/record/record_args.sh");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(tool).path()));
        ASSERT_TRUE(QFile::copy(
            kvtest::dataPath(QStringLiteral("design_manager/tools/record_args.sh")), tool));
        // Set explicitly to owner read, write and execute, so the tool can be run whatever the
        // mode of the source file.
        ASSERT_TRUE(
            QFile(tool).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The relative-name tests change the current directory. The previous one is kept so
        // TearDown can restore it for the tests that follow.
        previousDirectory = QDir::currentPath();
    }

    // Restores the current directory saved in SetUp, even when a test changed it.
    void TearDown() override { QDir::setCurrent(previousDirectory); }

    // A device-support library: the plain library's versions, the marker
    // template as its one personality, the synthetic devices.
    void makeLibrary(const QString &at)
    {
        ASSERT_TRUE(kvtest::copyDirectory(
            kvtest::dataPath(QStringLiteral("devicesupport/plain/library")), at));
        // Removing the two plain personalities leaves kvmark as the library's only personality, so
        // every placement and feature lookup can only find the marker template.
        ASSERT_TRUE(QDir(at + QStringLiteral("/personalities/adc")).removeRecursively());
        ASSERT_TRUE(QDir(at + QStringLiteral("/personalities/pin")).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(at + QStringLiteral("/personalities/kvmark")));
        ASSERT_TRUE(QFile::copy(
            kvtest::dataPath(QStringLiteral("backend_adapter/templates/kvmark.kvpersonality")),
            at + QStringLiteral("/personalities/kvmark/kvmark.kvpersonality")));
        // The synthetic devices (SYN-1, SYN5-CAT and the others) become the library's device set.
        ASSERT_TRUE(kvtest::copyDirectory(kvtest::dataPath(QStringLiteral("chip_builder/devices")),
                                          at + QStringLiteral("/zuv/devices")));
    }

    QString tools() const { return root.filePath(QStringLiteral("tools")); }
    // The library is named by its devicesupport.xml, not by its directory. That file is what
    // hints, overrides and confirmations all carry.
    QString library() const { return root.filePath(QStringLiteral("lib/devicesupport.xml")); }

    // The marker design in a directory of its own (with an empty "markers"
    // directory), naming the library as its hint when one is given.
    QString design(const QString &directory, const QString &hint = QString())
    {
        const QDir dir(root.filePath(directory));
        // The markers directory is made empty beforehand; markerCount counts the run.* files the
        // record tool leaves in it.
        EXPECT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("markers"))));
        const QString path = dir.filePath(QStringLiteral("design.orvo"));
        EXPECT_TRUE(QFile::copy(
            kvtest::dataPath(QStringLiteral("backend_adapter/marker_design.orvo")), path));
        // The copy is made owner-writable so saves and hint writes can replace it, whatever the
        // mode of the test data.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (!hint.isEmpty()) {
            // A code of 0 is taken as success for writing the hint into the copied design.
            EXPECT_EQ(projmgmt::KvDesignFile::setDeviceLibraryHintPath(QFileInfo(path), hint).code,
                      0);
        }
        return path;
    }

    // With an empty override, the manager has to take the library from the design's hint, which
    // asks for a confirmation. With an override, no confirmation is asked for.
    std::unique_ptr<TestManager> manager(const QString &libraryOverride = QString(),
                                         std::optional<KvExpectedDevices> expected = std::nullopt)
    {
        return std::make_unique<TestManager>(libraryOverride, tools(), expected, &trace);
    }

    // A manager with the hinted marker design open (the library confirmed).
    std::unique_ptr<TestManager> openedHinted(const QString &directory = QStringLiteral("hinted"))
    {
        auto m = manager();
        // A single yes is queued: the hinted open asks for exactly one confirmation.
        m->prompts->libraryConfirmations = { true };
        const QString path = design(directory, library());
        EXPECT_TRUE(m->openFile(path));
        EXPECT_EQ(m->fileName(), path);
        // The confirmation entry is dropped so each test's trace starts with its own messages.
        trace.clear();
        return m;
    }

    int markerCount(const QString &directory) const
    {
        // Only files whose names start with "run." count, so the directory itself and any other
        // files do not.
        return QDir(root.filePath(directory + QStringLiteral("/markers")))
            .entryList({ QStringLiteral("run.*") }, QDir::Files)
            .size();
    }

    QTemporaryDir tmp;
    QTemporaryDir settingsDir;
    QDir root;
    QStringList trace;
    QString previousDirectory;
};

// Kind 1 is what the tests pair with deviceSupportLibrarySource() == 1, the value reported for a
// library taken from a hint.
QString confirmCall(const QString &library, int kind)
{
    return QStringLiteral("confirmDeviceSupportLibrary(%1,%2)").arg(library).arg(kind);
}

// --- Loading --------------------------------------------------------------------

TEST_F(DesignFileManager, LoadOfAMissingFileCreatesNoAdapter)
{
    // Neither load gets as far as a backend: a missing file and an empty name both stop before an
    // adapter is asked for.
    auto m = manager();
    const QString path = root.filePath(QStringLiteral("nowhere.orvo"));
    EXPECT_FALSE(m->loadFile(path));
    // The empty name gives the same message as a missing file, with empty details after the "|".
    EXPECT_FALSE(m->loadFile(QString()));
    EXPECT_EQ(trace,
              (QStringList {
                  QStringLiteral("showError(Error loading file. File not found.|%1)").arg(path),
                  QStringLiteral("showError(Error loading file. File not found.|)") }));
    EXPECT_EQ(m->adaptersMade, 0);
    EXPECT_EQ(m->backend(), nullptr);
    // With no design loaded, the source is 2 and the path is empty. An override gives 0 and a hint
    // gives 1.
    EXPECT_EQ(m->deviceSupportLibrarySource(), 2);
    EXPECT_TRUE(m->deviceSupportLibraryPath().isEmpty());
}

// Built directly rather than through manager(), so that the tools directory is empty and the
// manager has to search for one.
TEST_F(DesignFileManager, LoadWithoutToolsDirectoryShowsWhereItWasLookedFor)
{
    // No override and no tools directory above the test program.
    TestManager m(QString(), QString(), std::nullopt, &trace);
    // The failure comes before any adapter, so the only message is the adapter's tools-not-found
    // text with empty details.
    EXPECT_FALSE(m.openFile(design(QStringLiteral("hinted"), library())));
    EXPECT_EQ(trace,
              QStringList { QStringLiteral("showError(%1|)")
                                .arg(KvBackendAdapter::toolsDirectoryNotFoundMessage()) });
    EXPECT_EQ(m.adaptersMade, 0);
}

TEST_F(DesignFileManager, LoadThroughAHintAsksOnceAndRemembersTheLibrary)
{
    const QString path = design(QStringLiteral("hinted"), library());
    {
        // The first manager lives only inside this block. Destroying it at the closing brace
        // releases the design's lock, so the second manager can open the same file.
        auto m = manager();
        m->prompts->libraryConfirmations = { true };
        ASSERT_TRUE(m->openFile(path));
        EXPECT_EQ(trace, QStringList { confirmCall(library(), 1) });
        EXPECT_EQ(m->deviceSupportLibrarySource(), 1);
        EXPECT_EQ(m->designDevices().size(), 1u);
        EXPECT_NO_THROW(m->deviceModifier(m->deviceId()));
        ASSERT_TRUE(m->save());
        // The tool runs detached: wait for its marker.
        QTRY_COMPARE_WITH_TIMEOUT(markerCount(QStringLiteral("hinted")), 1, 10000);
    }
    // The second open must prompt nothing: the earlier confirmation is remembered, so no answers
    // are queued for it.
    trace.clear();
    auto again = manager();
    ASSERT_TRUE(again->openFile(path));
    EXPECT_TRUE(trace.isEmpty()) << trace.join('\n').toStdString();
}

TEST_F(DesignFileManager, DeclinedLibraryOpensNothingAndRunsNothing)
{
    auto m = manager();
    const QString path = design(QStringLiteral("hinted"), library());
    m->prompts->libraryConfirmations = { false };
    EXPECT_FALSE(m->openFile(path));
    EXPECT_EQ(
        trace,
        (QStringList { confirmCall(library(), 1),
                       QStringLiteral("showError(Error loading file.\n%1\n\nThe device support "
                                      "library was not confirmed:\n%2|)")
                           .arg(path, library()) }));
    EXPECT_TRUE(m->fileName().isEmpty());
    EXPECT_EQ(m->backend(), nullptr);
    EXPECT_FALSE(m->save());
    EXPECT_EQ(markerCount(QStringLiteral("hinted")), 0);
    // A declined library leaves no lock file behind, because the adapter that would take the lock
    // is never made.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
    // A "no" is not remembered as a confirmation, so the next open will ask again.
    EXPECT_FALSE(KvDesignFileUserPrompts::isDeviceSupportLibraryConfirmed(library()));
}

TEST_F(DesignFileManager, OverrideIsTrustedAndNamedWhenTheLoadFails)
{
    const QString path = design(QStringLiteral("plain"));
    // An override is used without a prompt, as the empty trace and source 0 show.
    auto good = manager(library());
    ASSERT_TRUE(good->openFile(path));
    EXPECT_TRUE(trace.isEmpty());
    EXPECT_EQ(good->deviceSupportLibrarySource(), 0);
    // The design is closed and the manager destroyed, so its lock is released before the second
    // manager opens the same file.
    ASSERT_TRUE(good->closeFile(false));
    good.reset();

    // The path lies in a directory that does not exist, so loading through it fails. The message
    // then ends with the note about the override, with the override's path in parentheses.
    const QString wrong = root.filePath(QStringLiteral("nolib/devicesupport.xml"));
    auto m = manager(wrong);
    EXPECT_FALSE(m->openFile(path));
    ASSERT_EQ(trace.size(), 1);
    EXPECT_TRUE(
        trace[0].startsWith(QStringLiteral("showError(Error loading file.\n%1\n\n").arg(path)));
    EXPECT_TRUE(trace[0].endsWith(
        QStringLiteral("|Note: there is a device support library command line override set that "
                       "may be the cause of the failure. Check that the value is correct.\n(%1))")
            .arg(wrong)));
}

TEST_F(DesignFileManager, SecondManagerSeesTheLockAlone)
{
    auto first = openedHinted();
    auto second = manager();
    const QString path = first->fileName();
    // The first manager still holds the lock. The second fails with a single message, and asks for
    // no confirmation because the library was already confirmed in this test.
    EXPECT_FALSE(second->openFile(path));
    // Exactly one message: the lock error, with empty details after the "|".
    ASSERT_EQ(trace.size(), 1) << trace.join('\n').toStdString();
    EXPECT_TRUE(trace[0].startsWith(
        QStringLiteral("showError(Error loading file.\n%1\n\nA lock file exists").arg(path)));
    EXPECT_TRUE(trace[0].endsWith(QStringLiteral("|)")));
    EXPECT_TRUE(second->fileName().isEmpty());
    EXPECT_TRUE(second->designDevices().empty());
}

class LibraryDialog : public DesignFileManager
{
protected:
    // A design whose hint names a library that is not there.
    QString brokenDesign()
    {
        // The hint names a path that does not exist under the test root, so loading through it
        // fails and the library dialog is offered.
        return design(QStringLiteral("broken"),
                      root.filePath(QStringLiteral("gone/devicesupport.xml")));
    }
    QString dialogNote() const
    {
        // The text expected as the details of the load error whenever the library-location dialog
        // follows it.
        return QStringLiteral("After clicking OK, a dialog will open allowing you to change the "
                              "device support library, which might be the cause of the current "
                              "failure.");
    }
};

TEST_F(LibraryDialog, CancelledLeavesTheDesignAsItWas)
{
    const QString path = brokenDesign();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The design's bytes before the open, so the test can prove that a cancelled dialog writes
    // nothing, hint included.
    const QByteArray before = file.readAll();
    file.close();
    // No library location is queued, so the location prompt gets no answer, as if the dialog were
    // cancelled.
    auto m = manager();
    EXPECT_FALSE(m->openFile(path));
    ASSERT_EQ(trace.size(), 2) << trace.join('\n').toStdString();
    EXPECT_TRUE(
        trace[0].startsWith(QStringLiteral("showError(Error loading file.\n%1\n\n").arg(path)));
    EXPECT_TRUE(trace[0].endsWith(QStringLiteral("|%1)").arg(dialogNote())));
    // The second message is the location dialog itself, asked for after the error.
    EXPECT_TRUE(trace[1].startsWith(QStringLiteral("deviceSupportLibraryLocation(")));
    EXPECT_TRUE(m->fileName().isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(LibraryDialog, ChosenLibraryIsWrittenAndTheDesignOpenedAgain)
{
    const QString path = brokenDesign();
    auto m = manager();
    // The dialog answers with the real library, and a yes is queued for the confirmation that the
    // retried open asks for.
    m->prompts->libraryLocations = { library() };
    m->prompts->libraryConfirmations = { true };
    // The first load fails even though the retry opened the design.
    EXPECT_FALSE(m->openFile(path));
    // The stored hint may be written in any form; resolved against the design's location, it must
    // name the chosen library.
    EXPECT_EQ(
        projmgmt::KvDesignFile::resolvePath(
            QFileInfo(path), projmgmt::KvDesignFile::readDeviceLibraryHintPath(QFileInfo(path))),
        library());
    EXPECT_EQ(m->fileName(), path);
    EXPECT_EQ(m->deviceSupportLibraryPath(), library());
    // The retried open asks for confirmation after the hint is written, and that request is the
    // last trace entry.
    EXPECT_EQ(trace.last(), confirmCall(library(), 1));
}

TEST_F(LibraryDialog, HintIsNotWrittenWhileAnotherHoldsTheDesign)
{
    const QString path = brokenDesign();
    // A lock held here, outside any manager, takes the place of another program holding the
    // design.
    QLockFile held(path + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));
    auto m = manager();
    m->prompts->libraryLocations = { library() };
    EXPECT_FALSE(m->openFile(path));
    // Three messages, in order: the load error, the location dialog, and the lock error raised
    // when the chosen library would be written into the hint.
    ASSERT_EQ(trace.size(), 3) << trace.join('\n').toStdString();
    EXPECT_TRUE(trace[2].startsWith(QStringLiteral("showError(A lock file exists on disk")));
    EXPECT_NE(
        projmgmt::KvDesignFile::resolvePath(
            QFileInfo(path), projmgmt::KvDesignFile::readDeviceLibraryHintPath(QFileInfo(path))),
        library());
    EXPECT_TRUE(m->fileName().isEmpty());
}

// --- Expected devices, new designs ---------------------------------------------------

TEST_F(DesignFileManager, ExpectedDevicesGoToTheBackendUntilTheFirstClose)
{
    // toList puts the main device first, then the others in their order.
    EXPECT_EQ(
        (KvExpectedDevices { QStringLiteral("M"), { QStringLiteral("A"), QStringLiteral("B") } }
             .toList()),
        (QStringList { QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("B") }));
    // An empty main device is left out of the list entirely.
    EXPECT_EQ((KvExpectedDevices { QString(), { QStringLiteral("A") } }.toList()),
              QStringList { QStringLiteral("A") });

    // SYN-1 is expected as the main device, with no other devices.
    auto m = manager(library(), KvExpectedDevices { QStringLiteral("SYN-1"), {} });
    const QString path = design(QStringLiteral("plain"));
    ASSERT_TRUE(m->openFile(path));
    // The expected devices reach the first backend exactly once.
    EXPECT_EQ(m->proxy()->calls("setExpectedDevices"), 1);
    ASSERT_TRUE(m->closeFile(false));
    ASSERT_TRUE(m->openFile(path));
    // proxy() now names the new adapter made for the second open. It got no setExpectedDevices
    // call, so the expected devices are used only until the first close.
    EXPECT_EQ(m->proxy()->calls("setExpectedDevices"), 0);
}

TEST_F(DesignFileManager, NewDesignThroughAChosenLibraryStoresItsHint)
{
    auto m = manager();
    const QString path = root.filePath(QStringLiteral("new/design.orvo"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // The answer that the new-design prompt will return.
    m->prompts->newDesignAnswers.push_back(std::make_unique<KvNewDesignData>(
        1, path, std::vector<QString> { QStringLiteral("SYN-1") }, library(), 1));
    m->prompts->libraryConfirmations = { true };
    ASSERT_TRUE(m->newFile());
    EXPECT_EQ(m->fileName(), path);
    EXPECT_FALSE(m->isFileModified());
    EXPECT_EQ(
        projmgmt::KvDesignFile::resolvePath(
            QFileInfo(path), projmgmt::KvDesignFile::readDeviceLibraryHintPath(QFileInfo(path))),
        library());
    // The hint is stored by one save of the new design, and that save leaves it unmodified.
    EXPECT_EQ(m->proxy()->calls("saveDesignFile"), 1);
}

TEST_F(DesignFileManager, NewDesignWhoseHintCannotBeSavedIsModified)
{
    auto m = manager();
    // Set through prepare because the proxy is made inside newFile, after the test could reach it.
    m->prepare = [](ScriptedBackend &b) { b.failSave = true; };
    const QString path = root.filePath(QStringLiteral("new/design.orvo"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    m->prompts->newDesignAnswers.push_back(std::make_unique<KvNewDesignData>(
        1, path, std::vector<QString> { QStringLiteral("SYN-1") }, library(), 1));
    m->prompts->libraryConfirmations = { true };
    ASSERT_TRUE(m->newFile());
    EXPECT_EQ(m->fileName(), path);
    EXPECT_TRUE(m->isFileModified());
    // A failing save of the new design shows no error: the trace holds only the prompts. The
    // failure shows only as isFileModified() being true.
    EXPECT_EQ(trace,
              (QStringList { QStringLiteral("newDesignData()"), confirmCall(library(), 1) }));
}

TEST_F(DesignFileManager, NewDesignDialogLearnsTheDevicesOfItsLibrary)
{
    auto m = manager();
    // No answer is queued for the new-design prompt, so newFile fails. The prompt keeps the
    // callback it was given, so the test can call it directly.
    EXPECT_FALSE(m->newFile());
    ASSERT_TRUE(m->prompts->libraryCallback);
    const QString path = root.filePath(QStringLiteral("new/design.orvo"));
    // The callback stands in for the dialog asking about a library.
    const KvNewDesignDataUpdate update = m->prompts->libraryCallback(path, library());
    EXPECT_EQ(update.libraryPath, library());
    EXPECT_EQ(update.librarySource, 1);
    const QStringList all = update.mcuNames + update.companionNames;
    EXPECT_TRUE(all.contains(QStringLiteral("SYN-1")));
    EXPECT_TRUE(all.contains(QStringLiteral("SYN5-CAT")));
    // The library is only looked at: no lock file, nothing kept.
    EXPECT_EQ(m->lockFlags, std::vector<bool> { true });
    EXPECT_EQ(m->backend(), nullptr);

    trace.clear();
    // Only the xml is copied, without the personalities and devices directories beside it, so the
    // library at this path is not usable.
    const QString broken = root.filePath(QStringLiteral("broken/devicesupport.xml"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(broken).path()));
    ASSERT_TRUE(QFile::copy(library(), broken));
    // A refused library keeps its path and source, but offers no device names.
    const KvNewDesignDataUpdate refused = m->prompts->libraryCallback(path, broken);
    EXPECT_TRUE(refused.mcuNames.isEmpty());
    EXPECT_TRUE(refused.companionNames.isEmpty());
    EXPECT_EQ(refused.libraryPath, broken);
    EXPECT_EQ(refused.librarySource, 1);
    ASSERT_EQ(trace.size(), 1);
    // The error names the library with the suffix "[Custom Design File Hint]".
    EXPECT_TRUE(trace[0].startsWith(
        QStringLiteral("showError(Invalid device support library.\n%1 [Custom Design File Hint].|")
            .arg(broken)))
        << trace[0].toStdString();
}

TEST_F(DesignFileManager, PersonalityIsFoundByItsIdentifierName)
{
    const QString path = design(QStringLiteral("cat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every occurrence of SYN-1 in the design's text becomes SYN5-CAT, so the design holds that
    // device instead.
    QByteArray content = file.readAll().replace("SYN-1", "SYN5-CAT");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    auto m = manager(library());
    ASSERT_TRUE(m->openFile(path));
    const QString id = m->deviceId();
    // The marker design already has a personality on blk[0]; reading it gives the identifier name
    // that is then looked up.
    const wire::KvPersonalityResult placed = m->deviceModifier(id)->personality("blk[0]");
    ASSERT_TRUE(placed.error.success);
    const std::unique_ptr<KvLocationInfoLocation> found =
        m->locationOfPersonality(QString::fromStdString(placed.personality.identifierName));
    ASSERT_TRUE(found);
    // The template crosses the backend under its id and version.
    EXPECT_EQ(
        found->path(),
        (QStringList { id, QStringLiteral("blk[0]"), QStringLiteral("kvmark-1.0"), QString() }));
    // Finding the location took exactly one getPersonality call.
    EXPECT_EQ(m->proxy()->calls("getPersonality"), 1);
    EXPECT_TRUE(found->displayName().isEmpty());
    // An identifier name that no location carries gives a null pointer.
    EXPECT_FALSE(m->locationOfPersonality(QStringLiteral("nobody")));
}

TEST_F(DesignFileManager, DeclinedLibraryCreatesNothing)
{
    auto m = manager();
    const QString path = root.filePath(QStringLiteral("new/design.orvo"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    m->prompts->newDesignAnswers.push_back(std::make_unique<KvNewDesignData>(
        1, path, std::vector<QString> { QStringLiteral("SYN-1") }, library(), 1));
    // No confirmation is queued, so the confirmation prompt answers no, just as with an explicit
    // false.
    EXPECT_FALSE(m->newFile());
    EXPECT_EQ(trace,
              (QStringList { QStringLiteral("newDesignData()"), confirmCall(library(), 1),
                             QStringLiteral("showError(Error creating new file.\n%1|The device "
                                            "support library was not confirmed:\n%2)")
                                 .arg(path, library()) }));
    // Declining happens before anything is written, so the design file is not created and no
    // backend is kept.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(m->backend(), nullptr);
}

// --- Saving, generation, notices ----------------------------------------------------------

TEST_F(DesignFileManager, FailedGenerationAfterAGoodSaveIsAnnouncedOnce)
{
    auto m = manager();
    m->prompts->libraryConfirmations = { true };
    // Runs on the proxy of the open, so the failure and the notices are in place before the first
    // save. There are seven records: one warning, five root-cause errors and one error that is not
    // a root cause.
    m->prepare = [](ScriptedBackend &b) {
        b.failGeneration = true;
        std::vector<wire::KvNotice> notices;
        notices.push_back(noticeRecord(wire::KvNoticeSeverity::WARNING, true, "w"));
        // Five root-cause errors, "e1" to "e5".
        for (int i = 1; i <= 5; ++i)
            notices.push_back(
                noticeRecord(wire::KvNoticeSeverity::ERROR, true, "e" + std::to_string(i)));
        // An error that is not a root cause. The summary counts 5 errors, not 6, so it is left
        // out.
        notices.push_back(noticeRecord(wire::KvNoticeSeverity::ERROR, false, "consequence"));
        b.cannedNotices = notices;
    };
    ASSERT_TRUE(m->openFile(design(QStringLiteral("hinted"), library())));
    // The spy's arguments are the summary, the details and a third string, which stays empty here.
    QSignalSpy failed(m.get(), &KvDesignFileManager::codeGenerationFailed);
    EXPECT_TRUE(m->save());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(),
              QStringLiteral("<p>File successfully saved but there were errors generating the "
                             "configuration code.</p>"));
    // Only the first three root-cause errors are listed, followed by the count shown out of the
    // total.
    EXPECT_EQ(failed[0][1].toString(),
              QStringLiteral("<p>Error: e1</p><p>Error: e2</p><p>Error: e3</p>"
                             "<p>...(3 of 5 errors displayed)</p>"
                             "See the 'Notice List' for a detailed list."));
    EXPECT_EQ(failed[0][2].toString(), QString());
    // The save itself succeeded, so the document counts as saved even though generation failed.
    EXPECT_FALSE(m->isFileModified());
    // All seven records are kept as generation notices, whatever their severity or root-cause
    // flag.
    EXPECT_EQ(m->generationNotices().size(), 7u);

    // Saving without generation leaves the recorded notices alone.
    m->proxy()->cannedNotices->clear();
    // The call count from before, so the test can check that saving without generation asks for no
    // notices.
    const int before = m->proxy()->calls("getNotices");
    EXPECT_TRUE(m->saveFileOnly(m->fileName()));
    // No getNotices call was made, and the seven notices recorded by generation are still there.
    EXPECT_EQ(m->proxy()->calls("getNotices"), before);
    EXPECT_EQ(m->generationNotices().size(), 7u);
}

TEST_F(DesignFileManager, SaveFailureIsShownAndKeepsTheDocumentModified)
{
    auto m = openedHinted();
    // Custom data is stored per pair of keys; here the pair is "tuning" and "notes".
    m->setConfiguratorCustomData(QStringLiteral("tuning"), QStringLiteral("notes"),
                                 QStringLiteral("x"));
    // Custom data has no command, yet closing must ask to save it.
    EXPECT_TRUE(m->isFileModified());
    // The stored value is returned for its pair of keys.
    EXPECT_EQ(m->configuratorCustomData(QStringLiteral("tuning"), QStringLiteral("notes"),
                                        QStringLiteral("d")),
              QStringLiteral("x"));
    // For a pair that was never set, the default passed in is returned.
    EXPECT_EQ(m->configuratorCustomData(QStringLiteral("tuning"), QStringLiteral("other"),
                                        QStringLiteral("d")),
              QStringLiteral("d"));
    // The flag can be set directly now, since the design is already open through this proxy.
    m->proxy()->failSave = true;
    EXPECT_FALSE(m->save());
    // The backend's message becomes the error, with empty details.
    EXPECT_EQ(trace, QStringList { QStringLiteral("showError(disk full|)") });
    EXPECT_TRUE(m->isFileModified());
    // Once the flag is cleared, the next save succeeds and clears the modified state.
    m->proxy()->failSave = false;
    EXPECT_TRUE(m->save());
    EXPECT_FALSE(m->isFileModified());
}

TEST_F(DesignFileManager, WithoutADesignNothingReachesABackend)
{
    auto m = manager();
    // With no design, the value is not kept, and reading it back gives the default.
    m->setConfiguratorCustomData(QStringLiteral("c"), QStringLiteral("n"), QStringLiteral("x"));
    EXPECT_EQ(
        m->configuratorCustomData(QStringLiteral("c"), QStringLiteral("n"), QStringLiteral("d")),
        QStringLiteral("d"));
    // With nothing open, saving to any path fails.
    EXPECT_TRUE(m->saveFileOnly(root.filePath(QStringLiteral("x.orvo"))) == false);
    EXPECT_TRUE(m->notices().empty());
    EXPECT_TRUE(m->closeFile(false));
    // The tests expect one item in the report, even with no design.
    EXPECT_EQ(m->updatePersonalities(false).items.size(), 1u);
    // With no design there are no devices, so no device supports the feature.
    EXPECT_EQ(m->enableDeviceFeature(QStringLiteral("kvmark")).error().message(),
              QStringLiteral("No devices found that support this feature."));
    // Across these calls, exactly two "No design file is open" errors are shown.
    EXPECT_EQ(trace,
              (QStringList { QStringLiteral("showError(No design file is open|)"),
                             QStringLiteral("showError(No design file is open|)") }));
}

TEST_F(DesignFileManager, RootCauseErrorIsATaskUntilGenerationReportedIt)
{
    auto m = manager();
    m->prompts->libraryConfirmations = { true };
    // Five records: a root-cause error, a consequence owned by blk[0], a root-cause warning, an
    // info, and a severity (7) outside the named ones.
    std::vector<wire::KvNotice> records = {
        noticeRecord(wire::KvNoticeSeverity::ERROR, true, "broken"),
        noticeRecord(wire::KvNoticeSeverity::ERROR, false, "follows",
                     { "device", "SYN-1", "blk[0]" }),
        noticeRecord(wire::KvNoticeSeverity::WARNING, true, "careful"),
        noticeRecord(wire::KvNoticeSeverity::INFO, true, "fyi"),
        noticeRecord(static_cast<wire::KvNoticeSeverity::type>(7), true, "unknown"),
    };
    // The records are captured by reference, but prepare copies them into the proxy. Later edits
    // go through cannedNotices, not through records.
    m->prepare = [&records](ScriptedBackend &b) { b.cannedNotices = records; };
    ASSERT_TRUE(m->openFile(design(QStringLiteral("hinted"), library())));
    // Reads the notices from the backend on each call, so every check sees the proxy's current
    // records.
    const auto types = [&m]() {
        QStringList names;
        for (const KvNotice &notice : m->notices())
            names << notice.type.name;
        return names;
    };
    // Before generation, a root-cause error is a Task. A consequence is a Side Effect, and the
    // unknown severity shows as Info.
    const QStringList before { QStringLiteral("Task"), QStringLiteral("Side Effect"),
                               QStringLiteral("Warning"), QStringLiteral("Info"),
                               QStringLiteral("Info") };
    EXPECT_EQ(types(), before);
    // The save's generation reports the root-cause error, which then shows as Error.
    ASSERT_TRUE(m->save());
    EXPECT_EQ(types(),
              (QStringList { QStringLiteral("Error"), QStringLiteral("Side Effect"),
                             QStringLiteral("Warning"), QStringLiteral("Info"),
                             QStringLiteral("Info") }));
    // A changed message makes a record that generation never reported, so it shows as a Task
    // again.
    m->proxy()->cannedNotices->at(0).message = "broken still";
    EXPECT_EQ(types(), before);
    // Pruned once, the old record does not come back.
    m->proxy()->cannedNotices->at(0).message = "broken";
    // Restoring the message does not restore Error: the record reported by generation was dropped
    // once it no longer matched, as the comment above says.
    EXPECT_EQ(types(), before);

    const std::vector<KvNotice> shown = m->notices();
    ASSERT_EQ(shown.size(), 5u);
    // The location starts from the second owner-path element, so "device" is left out, and the
    // rest is padded with empty strings to four entries.
    EXPECT_EQ(
        shown[1].location->path(),
        (QStringList { QStringLiteral("SYN-1"), QStringLiteral("blk[0]"), QString(), QString() }));
    // The display name comes from ownerPathDisplay, which noticeRecord always sets to "SYN-1".
    EXPECT_EQ(shown[1].location->displayName(), QStringLiteral("SYN-1"));
    EXPECT_EQ(shown[0].message, QStringLiteral("broken"));
    ASSERT_TRUE(m->closeFile(false));
    // Closing drops the notices recorded by generation.
    EXPECT_TRUE(m->generationNotices().empty());
}

// --- Fix-ups ----------------------------------------------------------------------------

wire::KvFixup fixupOf(wire::KvFixupAction::type action,
                      std::map<wire::KvFixupDataKey::type, std::string> data)
{
    // A fix-up with only an action and its data; every other field keeps its default.
    wire::KvFixup fixup;
    fixup.action = action;
    fixup.fixupData = std::move(data);
    return fixup;
}

TEST_F(DesignFileManager, FixupsReachTheModifierOfTheirDevice)
{
    auto m = openedHinted();
    using K = wire::KvFixupDataKey;
    // The data that places a fix-up on the design's device, at blk[0], under the display name
    // "Block 0".
    const std::map<K::type, std::string> where { { K::DEVICE_ID, m->deviceId().toStdString() },
                                                 { K::LOCATION, "blk[0]" },
                                                 { K::LOCATION_DISPLAY_NAME, "Block 0" } };
    // Adds the device, location and display name to the given data. std::map::insert skips keys
    // that are already present, so values passed in win.
    auto with = [&where](std::map<K::type, std::string> more) {
        more.insert(where.begin(), where.end());
        return more;
    };
    // A single record carries all five fix-ups, so their order in the shown notice matches the
    // order here.
    wire::KvNotice record = noticeRecord(wire::KvNoticeSeverity::ERROR, true, "fix me");
    // Enable, disable and set a parameter, then remove a hardware reference, then disable with a
    // location but no device id.
    record.fixups = { fixupOf(wire::KvFixupAction::ENABLE_BLOCK,
                              with({ { K::TEMPLATE_ID, "kvmark-1.0" } })),
                      fixupOf(wire::KvFixupAction::DISABLE_BLOCK, where),
                      fixupOf(wire::KvFixupAction::PARAMETER_VALUE,
                              with({ { K::PARAM_ID, "p" },
                                     { K::PARAM_DISPLAY_NAME, "P" },
                                     { K::PARAM_VALUE, "3" } })),
                      fixupOf(wire::KvFixupAction::REMOVE_HW_REFERENCE, where),
                      fixupOf(wire::KvFixupAction::DISABLE_BLOCK, { { K::LOCATION, "blk[0]" } }) };
    // Set after the open, so the next notices() call returns only this record.
    m->proxy()->cannedNotices = std::vector<wire::KvNotice> { record };
    const std::vector<KvNotice> shown = m->notices();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].fixups.size(), 5u);
    // The modifier of the one device, used to check what each fix-up did.
    KvDesignFileDeviceModifier *modifier = m->deviceModifier(m->deviceId());
    int calls = 0;
    // Applies one fix-up, passing a callback that counts how often it runs, and returns the text
    // of the newest undo command. With an empty stack it returns an empty string.
    const auto apply = [&](int index) {
        shown[0].fixups[index]->apply([&calls] { ++calls; });
        const QUndoStack &stack = *m->undoStack();
        return stack.count() ? stack.text(stack.count() - 1) : QString();
    };
    // Each edit is an undoable command of the device's modifier.
    EXPECT_EQ(apply(0), QStringLiteral("'Block 0' Enabled"));
    EXPECT_TRUE(modifier->hasPersonality(QStringLiteral("blk[0]")));
    // Disabling pushes its own command and removes the personality, and shows no message.
    EXPECT_EQ(apply(1), QStringLiteral("'Block 0' Disabled"));
    EXPECT_FALSE(modifier->hasPersonality(QStringLiteral("blk[0]")));
    EXPECT_TRUE(trace.isEmpty()) << trace.join('\n').toStdString();
    // The location is empty now: the parameter change is pushed (its old
    // value is empty) and the backend refuses it.
    EXPECT_EQ(apply(2), QStringLiteral("'P' Changed"));
    ASSERT_EQ(trace.size(), 1);
    EXPECT_TRUE(
        trace[0].startsWith(QStringLiteral("showError(Error setting parameter.\n[Block 0, P]|")))
        << trace[0].toStdString();
    trace.clear();
    // The reference removal pushes no command: the newest command is still the parameter change.
    EXPECT_EQ(apply(3), QStringLiteral("'P' Changed"));
    // The fix-up without a device pushes nothing either, and is shown as an error naming an empty
    // device.
    EXPECT_EQ(apply(4), QStringLiteral("'P' Changed"));
    // The callback ran for the three edits: never for the reference removal,
    // nor for the fix-up without a device (shown as an error instead).
    EXPECT_EQ(calls, 3);
    // The only message after the clear: the device id was empty, so no device could be found.
    EXPECT_EQ(trace, QStringList { QStringLiteral("showError(The design has no device ''.|)") });

    trace.clear();
    // A change set for a device the design does not have.
    KvDeviceChangeSet unknown;
    unknown.deviceId = "SYN-9";
    unknown.paramIds = { QStringLiteral("p") };
    QSignalSpy changed(m.get(), &KvDesignFileManager::paramValueChanged);
    // A change for an unknown device emits no paramValueChanged.
    m->emitChanges(unknown);
    EXPECT_EQ(changed.count(), 0);
    // A parameter fix-up with no data changes no parameters.
    EXPECT_TRUE(
        m->applyFixupNow(fixupOf(wire::KvFixupAction::PARAMETER_VALUE, {})).paramIds.empty());
    // These last calls leave two messages in the trace.
    EXPECT_EQ(trace.size(), 2);
    // deviceModifier throws std::out_of_range for an id the design lacks, rather than returning
    // null.
    EXPECT_THROW(m->deviceModifier(QStringLiteral("SYN-9")), std::out_of_range);
}

// --- Relative names ----------------------------------------------------------------

// A design taken by a name relative to the current directory, with a folder
// in it. Taking the design makes that folder current, so a name resolved again
// later would point one folder deeper: into sub/sub, where a save either fails
// on its lock or, when the folder exists, writes a second design there.
struct RelativeNameCase
{
    // The case's name, used as the test's suffix.
    const char *name;
    bool created; // through the new-design answer, else opened
    bool nestedFolder; // sub/sub exists
};

// Runs each RelativeNameCase through the full fixture.
class RelativeName : public DesignFileManager,
                     public ::testing::WithParamInterface<RelativeNameCase>
{
};

TEST_P(RelativeName, EditIsSavedUnderItsLockBesideTheNamedFile)
{
    // The case for this run: opened or created, with or without sub/sub.
    const RelativeNameCase &c = GetParam();
    // The folder the name would point into if it were resolved again after sub became current.
    const QString nested = root.filePath(QStringLiteral("sub/sub"));
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("sub"))));
    if (c.nestedFolder) {
        ASSERT_TRUE(QDir().mkpath(nested));
    }
    // Relative to root, which becomes the current directory below.
    const QString relative = QStringLiteral("sub/design.orvo");
    // TearDown puts the previous current directory back. The current
    // directory is read back with its links resolved: so is the name.
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    // The name the manager is expected to report, built from the current directory, so that any
    // links are resolved the same way.
    const QString absolute = QDir::current().filePath(relative);
    // The lock lies beside the named design, at its name plus ".lock".
    const QString lock = absolute + QStringLiteral(".lock");

    // No override, so the library comes from the design's hint or the new-design answer, and a yes
    // is queued for it.
    auto m = manager();
    m->prompts->libraryConfirmations = { true };
    // Records every name the manager announces, whether it opens or creates the design.
    QSignalSpy renamed(m.get(), &KvFileManager::filenameChanged);
    if (c.created) {
        m->prompts->newDesignAnswers.push_back(std::make_unique<KvNewDesignData>(
            1, relative, std::vector<QString> { QStringLiteral("SYN-1") }, library(), 1));
        ASSERT_TRUE(m->newFile()) << trace.join(QLatin1Char('\n')).toStdString();
    } else {
        // Makes sub/design.orvo with the hint, so the open below finds a real file under the
        // relative name.
        design(QStringLiteral("sub"), library());
        ASSERT_TRUE(m->openFile(relative)) << trace.join(QLatin1Char('\n')).toStdString();
    }
    // The title and the recent files take the name from the signal.
    EXPECT_EQ(m->fileName(), absolute);
    // At least one rename has to be announced, and the last one has to be the absolute name.
    ASSERT_FALSE(renamed.isEmpty());
    EXPECT_EQ(renamed.last().at(0).toString(), absolute);
    EXPECT_TRUE(QFileInfo::exists(lock));

    // Written as custom data and looked for in the saved file, to show the save went to the named
    // design.
    const QByteArray edit = "kept beside its design";
    m->setConfiguratorCustomData(QStringLiteral("tuning"), QStringLiteral("notes"),
                                 QString::fromLatin1(edit));
    ASSERT_TRUE(m->isFileModified());
    EXPECT_TRUE(m->save()) << trace.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(m->isFileModified());
    // The edit is in the file at the absolute name, and not in a second design somewhere else.
    EXPECT_TRUE(kvtest::readAll(absolute).contains(edit));
    EXPECT_EQ(m->fileName(), absolute);
    EXPECT_TRUE(QFileInfo::exists(lock));
    // The nested folder stays empty when it exists, and is not created when it does not.
    if (c.nestedFolder) {
        EXPECT_EQ(QDir(nested).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    } else {
        EXPECT_FALSE(QFileInfo::exists(nested));
    }

    // The closeFile(true) call has to succeed, and afterwards the lock beside the named file must
    // be gone.
    ASSERT_TRUE(m->closeFile(true));
    EXPECT_FALSE(QFileInfo::exists(lock));
}

// Each instance is named from its case's name field, which has to be a valid test name, so it uses
// letters only.
INSTANTIATE_TEST_SUITE_P(
    OpenedOrCreated, RelativeName,
    ::testing::Values(RelativeNameCase { "opened", false, false },
                      RelativeNameCase { "openedBesideANestedFolder", false, true },
                      RelativeNameCase { "created", true, false },
                      RelativeNameCase { "createdBesideANestedFolder", true, true }),
    [](const ::testing::TestParamInfo<RelativeNameCase> &info) {
        return std::string(info.param.name);
    });

// --- Library change, features, personality update ------------------------------------------

TEST_F(DesignFileManager, ChangingToTheStoredLibraryDoesNothing)
{
    // The library is the one the hint already names, so the manager has nothing to change.
    auto m = openedHinted();
    const int saves = m->proxy()->calls("saveDesignFile");
    // The hint is passed exactly as stored, and it still counts as the same library.
    m->applyDeviceSupportLibrary(
        projmgmt::KvDesignFile::readDeviceLibraryHintPath(QFileInfo(m->fileName())));
    // Neither a save nor a close reached the backend, and no message was shown.
    EXPECT_EQ(m->proxy()->calls("saveDesignFile"), saves);
    EXPECT_EQ(m->proxy()->calls("closeDesignFile"), 0);
    EXPECT_TRUE(trace.isEmpty());
}

// One design, a feature name, and how many of the design's devices are expected to offer that
// feature.
struct FeatureCase
{
    const char *name;
    QStringList devices;
    const char *feature;
    // -1: the "no devices" error. 1: the single candidate is used without asking. Any other value
    // is the count passed to selectDevice.
    int candidates; // -1: the error
};

class DeviceFeature : public DesignFileManager, public ::testing::WithParamInterface<FeatureCase>
{
};

TEST_P(DeviceFeature, IsEnabledOnTheOnlyCandidateOrTheOneChosen)
{
    // The case for this run.
    const FeatureCase &c = GetParam();
    // With an override, the new design needs no library confirmation, so none is queued.
    auto m = manager(library());
    const QString path = root.filePath(QStringLiteral("feature/design.orvo"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // KvNewDesignData takes a std::vector, so the list is copied into one.
    std::vector<QString> devices(c.devices.begin(), c.devices.end());
    m->prompts->newDesignAnswers.push_back(
        std::make_unique<KvNewDesignData>(1, path, devices, library(), 0));
    ASSERT_TRUE(m->newFile());
    trace.clear();
    // The id returned by the selectDevice prompt. Whatever it returns is passed on as the result,
    // even though no device has this id.
    m->prompts->deviceAnswers = { QStringLiteral("chosen") };
    // Asked after the design exists, with the trace cleared, so only the feature's own prompts are
    // left in it.
    const KvResultOrError<QString> found = m->enableDeviceFeature(QString::fromUtf8(c.feature));
    const std::vector<wire::KvDcDevice> design = m->designDevices();
    // The new design has as many devices as were requested, duplicates included.
    ASSERT_EQ(design.size(), devices.size());
    // Checks the result against what the case expects.
    switch (c.candidates) {
    case -1:
        EXPECT_EQ(found.error().code, -1);
        EXPECT_EQ(found.error().message(),
                  QStringLiteral("No devices found that support this feature."));
        EXPECT_TRUE(trace.isEmpty());
        break;
    // With one candidate, its id is returned without a prompt. In the "one" case, the first device
    // is the SYN5-CAT.
    case 1:
        EXPECT_EQ(found.value(), QString::fromStdString(design[0].id));
        EXPECT_TRUE(trace.isEmpty());
        break;
    // With several candidates, the choice is asked for once, with the number of candidates.
    default:
        EXPECT_EQ(found.value(), QStringLiteral("chosen"));
        EXPECT_EQ(trace, QStringList { QStringLiteral("selectDevice(%1)").arg(c.candidates) });
    }
}

// The cases expect "KvMark" and "mark" to find SYN5-CAT devices, "nothing" to find none, and SYN-1
// to offer "kvmark" nowhere.
INSTANTIATE_TEST_SUITE_P(
    Candidates, DeviceFeature,
    ::testing::Values(
        FeatureCase { "none", { QStringLiteral("SYN5-CAT") }, "nothing", -1 },
        // SYN-1's view has no category, so none of its locations offers it.
        FeatureCase { "withoutCategories", { QStringLiteral("SYN-1") }, "kvmark", -1 },
        FeatureCase { "one", { QStringLiteral("SYN5-CAT"), QStringLiteral("SYN-1") }, "KvMark", 1 },
        FeatureCase {
            "two", { QStringLiteral("SYN5-CAT"), QStringLiteral("SYN5-CAT") }, "mark", 2 }),
    [](const ::testing::TestParamInfo<FeatureCase> &info) { return std::string(info.param.name); });

// A preview changes nothing. A real update asks for one full refresh, pushes no undo command, and
// still marks the design modified.
TEST_F(DesignFileManager, UpdatePersonalitiesCannotBeUndoneAndCountsAsAChange)
{
    auto m = openedHinted();
    // Counts the full-refresh requests; only the real update should make one.
    QSignalSpy refresh(m.get(), &KvDesignFileManager::completeRefreshRequired);
    // The placement answers cached before the update are asked for again after it.
    KvDesignFileDeviceModifier *modifier = m->deviceModifier(m->deviceId());
    // Fills the modifier's cache of placement answers before the update.
    EXPECT_TRUE(modifier->canAcceptPersonality(QStringLiteral("blk[0]")));
    // true asks only for a preview, with no refresh and no modification.
    const wire::KvPersonalityUpdateReport preview = m->updatePersonalities(true);
    EXPECT_EQ(refresh.count(), 0);
    EXPECT_FALSE(m->isFileModified());
    // The real update reports as many items as the preview.
    const wire::KvPersonalityUpdateReport report = m->updatePersonalities(false);
    EXPECT_EQ(report.items.size(), preview.items.size());
    EXPECT_EQ(refresh.count(), 1);
    // Nothing is pushed on the undo stack, which is why the update cannot be undone.
    EXPECT_EQ(m->undoStack()->count(), 0);
    EXPECT_TRUE(m->isFileModified());
    // Counts are reset here, so only the calls after the update are counted.
    m->proxy()->resetCounts();
    EXPECT_TRUE(modifier->canAcceptPersonality(QStringLiteral("blk[0]")));
    EXPECT_TRUE(modifier->canAcceptPersonality(QStringLiteral("blk[0]")));
    // The cache was cleared by the update. The first check asks for the templates again, and the
    // second uses the cached answer, giving exactly one call.
    EXPECT_EQ(m->proxy()->calls("getAvailableTemplates"), 1);
}

} // namespace
