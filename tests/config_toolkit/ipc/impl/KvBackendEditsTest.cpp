// The backend's query and edit operations over the real design manager and
// the design fixtures of tests/data/design_manager/BK (README.md there):
// an edit sequence saved against a hand-written golden, moves from another
// design file, and the answers to malformed locations.

#include "KvBackendEditSequence.h"
#include "KvBackendRecordText.h"

#include "config_toolkit/config_hw/KvDesignManagerTestSupport.h"

#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/ipc/impl/KvConfiguratorBackendImpl.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace ipc = orvo::config::ipc;
namespace config_hw = orvo::config_toolkit::config_hw;
using orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl;

namespace {

// The only device of edits/design.orvo, checked in EditSequenceSavesTheGolden.
const std::string kDevice = "SYN5-CAT[0]";

// Copies BK/edits into a temporary directory so saves and lock files touch only the copy, and
// registers the templates of BI. The handler is built in SetUp, after the templates are added, and
// being declared last it is destroyed first, before the factory and world it points to.
class BackendEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(kvtest::copyDirectory(kvtest::dataPath("design_manager/BK/edits"), dir.path()));
        ASSERT_NO_FATAL_FAILURE(
            world.addTemplates(kvtest::dataPath("design_manager/BI/templates")));
        // No migration manager: updatePersonality places and updates
        // without a migration step.
        handler =
            std::make_unique<KvConfiguratorBackendImpl>(&world.context, &factory, nullptr, false);
        ipc::KvErr opened;
        handler->openDesignFile(opened, path("design.orvo"));
        ASSERT_TRUE(opened.success) << opened.message;
    }

    // Both helpers resolve a name inside the temporary copy; path gives the std::string form the
    // handler takes.
    std::string path(const char *name) const { return dir.filePath(name).toStdString(); }
    QByteArray contents(const char *name) const { return kvtest::readAll(dir.filePath(name)); }

    kvtest::KvDesignManagerWorld world;
    config_hw::KvDesignManagerFactory factory { &world.services };
    QTemporaryDir dir;
    std::unique_ptr<KvConfiguratorBackendImpl> handler;
};

TEST_F(BackendEdits, EditSequenceSavesTheGolden)
{
    std::vector<ipc::KvDcDevice> devices;
    handler->getDesignDevices(devices);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].id, kDevice);
    EXPECT_EQ(devices[0].mpn, "SYN5-CAT");
    EXPECT_EQ(devices[0].displayName, "") << "one device: no display name";

    // The shared sequence runs against the handler in process; the save below then writes over the
    // opened file itself, and the bytes are compared as text with the hand-written golden.
    ASSERT_NO_FATAL_FAILURE(kvtest::runBackendEditSequence(*handler));

    ipc::KvErr saved;
    handler->saveDesignFile(saved, path("design.orvo"));
    ASSERT_TRUE(saved.success) << saved.message;
    EXPECT_PRED_FORMAT2(kvtest::sameText, contents("design.orvo"),
                        kvtest::readAll(kvtest::dataPath("design_manager/BK/golden/edits.orvo")));
}

TEST_F(BackendEdits, UpdateWithTheSameTemplateKeepsThePersonality)
{
    // Updating with an empty name and the template the location already has keeps the
    // personality's id, while its lock reason and the label parameter take the new values.
    ipc::KvPersonalityResult before;
    handler->getPersonality(before, "blk[0].sub[0]", kDevice);
    ASSERT_TRUE(before.__isset.personality);

    ipc::KvPersonalityResult after;
    handler->updatePersonality(after, "blk[0].sub[0]", "", "new reason", "synsrc",
                               { { "label", "renamed" } }, kDevice);
    ASSERT_TRUE(after.error.success) << after.error.message;
    EXPECT_EQ(after.personality.id, before.personality.id);
    EXPECT_EQ(after.personality.lockReason, "new reason");
    std::string label;
    // The label is looked up by id rather than by position in the parameter list.
    for (const ipc::KvParam &param : after.personality.parameters) {
        if (param.id == "label")
            label = param.value;
    }
    EXPECT_EQ(label, "renamed");

    // A template the location does not offer.
    ipc::KvPersonalityResult refused;
    // With an unknown template the error is set and the personality field is left unset.
    handler->updatePersonality(refused, "blk[0].sub[0]", "", "", "nosuch", {}, kDevice);
    EXPECT_FALSE(refused.error.success);
    EXPECT_FALSE(refused.__isset.personality);
}

TEST_F(BackendEdits, MoveFromAnotherDesignSavesTheGolden)
{
    // The bytes of the other file and the generated path are taken before the move, so the checks
    // below can show that reading the other file leaves both untouched.
    const QByteArray other = contents("other.orvo");
    std::string generated;
    handler->getGeneratedFilePath(generated, "cyfit", "c");
    ipc::KvErr moved;
    handler->moveResourcesFromDesign(moved, path("other.orvo"));
    ASSERT_TRUE(moved.success) << moved.message;
    // The reader of the other file redirects nothing of the open design.
    std::string generatedAfter;
    handler->getGeneratedFilePath(generatedAfter, "cyfit", "c");
    EXPECT_EQ(generatedAfter, generated);
    // The other file is only read: no lock file, not a byte changed.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("other.orvo.lock")));
    EXPECT_EQ(contents("other.orvo"), other);
    // The open design keeps its own lock through the move.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("design.orvo.lock")));

    ipc::KvErr saved;
    handler->saveDesignFile(saved, path("design.orvo"));
    ASSERT_TRUE(saved.success) << saved.message;
    EXPECT_PRED_FORMAT2(kvtest::sameText, contents("design.orvo"),
                        kvtest::readAll(kvtest::dataPath("design_manager/BK/golden/moved.orvo")));
}

TEST_F(BackendEdits, FailedMovesChangeNothing)
{
    // Each failed move is checked to leave the design as it was: same generated path, not
    // modified, aliases of ovak[0] intact, and a save that writes back the very same bytes.
    const QByteArray before = contents("design.orvo");
    std::string generated;
    handler->getGeneratedFilePath(generated, "cyfit", "c");
    ipc::KvErr missing;
    handler->moveResourcesFromDesign(missing, path("missing.orvo"));
    EXPECT_FALSE(missing.success);
    EXPECT_EQ(missing.type, ipc::KvErrType::UNSPECIFIED);
    // The design file's own message for a file it cannot open.
    auto direct = orvo::config_toolkit::projmgmt::KvDesignFile::open(
        QFileInfo(dir.filePath("missing.orvo")), world.context);
    ASSERT_FALSE(direct.hasValue());
    EXPECT_EQ(QString::fromStdString(missing.message), direct.error().message());

    ipc::KvErr unsupported;
    handler->moveResourcesFromDesign(unsupported, path("unsupported.orvo"));
    EXPECT_FALSE(unsupported.success);
    // A device outside the catalogue is refused and named in the message.
    EXPECT_EQ(unsupported.message, "Device 'NOT-IN-CATALOGUE' is not supported");
    std::string generatedAfter;
    handler->getGeneratedFilePath(generatedAfter, "cyfit", "c");
    EXPECT_EQ(generatedAfter, generated);

    EXPECT_FALSE(handler->isModified());
    std::vector<std::string> aliases;
    handler->getAliases(aliases, "ovak[0]", kDevice);
    EXPECT_EQ(aliases, (std::vector<std::string> { "tagA", "first" }));
    ipc::KvErr saved;
    handler->saveDesignFile(saved, path("design.orvo"));
    EXPECT_TRUE(saved.success) << saved.message;
    EXPECT_EQ(contents("design.orvo"), before);
}

// Aliases for a location that does not parse are refused: stored, they
// would be saved into a design file that no longer opens.
TEST_F(BackendEdits, AliasesOfAMalformedLocationAreRefused)
{
    // Saving after the refusal writes identical bytes, and closing and reopening shows the saved
    // file still opens.
    const QByteArray before = contents("design.orvo");
    ipc::KvErr err;
    handler->setAliases(err, "blk[0", kDevice, { "x" });
    EXPECT_FALSE(err.success);
    EXPECT_FALSE(handler->isModified());
    handler->saveDesignFile(err, path("design.orvo"));
    EXPECT_TRUE(err.success) << err.message;
    EXPECT_EQ(contents("design.orvo"), before);
    handler->closeDesignFile(err);
    handler->openDesignFile(err, path("design.orvo"));
    EXPECT_TRUE(err.success) << err.message;
}

// Malformed locations: the design manager's own answers, as error results
// or empty answers, reach the caller unchanged.
struct MalformedCase
{
    // Also used as the test name suffix, so it must be a valid gtest name.
    const char *operation;
    // Runs the operation with the location; returns a text of its answer.
    std::function<std::string(KvConfiguratorBackendImpl &, const std::string &)> run;
    // The expected text; "%parse" stands for the location parser's message.
    std::string expected;
};

class BackendMalformedLocation : public BackendEdits,
                                 public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(BackendMalformedLocation, KeepsTheManagersAnswer)
{
    // The parser's message is obtained by parsing the same string directly and catching the
    // exception, not written out by hand; FAIL marks the test if the string ever parses.
    const std::string bad = "blk[0";
    std::string parseMessage;
    try {
        orvo::config_toolkit::fitter::fitlib::KvFitChipLocation::fromString(
            QString::fromStdString(bad));
        FAIL() << "the location parses";
    } catch (const std::exception &e) {
        parseMessage = e.what();
    }
    std::string expected = GetParam().expected;
    // Only the first "%parse" is replaced, its 6 characters exactly; for example "KvErr(success=0,
    // message=%parse, type=UNSPECIFIED)" takes the parser's text in place of the marker.
    const std::size_t at = expected.find("%parse");
    if (at != std::string::npos)
        expected.replace(at, 6, parseMessage);
    EXPECT_EQ(GetParam().run(*handler, bad), expected);
}

using Handler = KvConfiguratorBackendImpl;
using Loc = const std::string &;

// Renders a list for comparison, e.g. {"a", "b"} gives "[a, b]" and an empty list gives "[]"; the
// size test is false right after "[", so no separator precedes the first item.
std::string joined(const std::vector<std::string> &texts)
{
    std::string result = "[";
    for (const std::string &text : texts)
        result += (result.size() > 1 ? ", " : "") + text;
    return result + "]";
}

// Every case passes the same malformed location: some expect the parser's message as an error,
// some an empty answer, some an output left as it was, and setParamValue its own not-found message
// naming the raw location.
INSTANTIATE_TEST_SUITE_P(
    EveryOperationTakingOne, BackendMalformedLocation,
    ::testing::Values(MalformedCase { "getAvailableTemplates",
                                      [](Handler &h, Loc at) {
                                          std::vector<ipc::KvPersonalityTemplate> r;
                                          h.getAvailableTemplates(r, at, kDevice);
                                          // Returning the count only shows that nothing is
                                          // offered, whatever the templates would be.
                                          return std::to_string(r.size());
                                      },
                                      "0" },
                      MalformedCase { "getDefaultName",
                                      [](Handler &h, Loc at) {
                                          // The "untouched" preset shows that getDefaultName
                                          // leaves its output unchanged for this location instead
                                          // of writing an empty name.
                                          std::string r = "untouched";
                                          h.getDefaultName(r, kDevice, at);
                                          return r;
                                      },
                                      "untouched" },
                      MalformedCase { "updatePersonality",
                                      [](Handler &h, Loc at) {
                                          ipc::KvPersonalityResult r;
                                          h.updatePersonality(r, at, "", "", "bitag", {}, kDevice);
                                          return kvtest::recordText(r);
                                      },
                                      "KvPersonalityResult(error=KvErr(success=0, message=%parse, "
                                      "type=UNSPECIFIED), personality=<null>)" },
                      MalformedCase { "removePersonality",
                                      [](Handler &h, Loc at) {
                                          ipc::KvErr r;
                                          h.removePersonality(r, at, kDevice);
                                          return kvtest::recordText(r);
                                      },
                                      "KvErr(success=0, message=%parse, type=UNSPECIFIED)" },
                      MalformedCase { "getPersonality",
                                      [](Handler &h, Loc at) {
                                          ipc::KvPersonalityResult r;
                                          h.getPersonality(r, at, kDevice);
                                          return kvtest::recordText(r);
                                      },
                                      "KvPersonalityResult(error=KvErr(success=0, message=%parse, "
                                      "type=UNSPECIFIED), personality=<null>)" },
                      MalformedCase { "getPersonalityInfo",
                                      [](Handler &h, Loc at) {
                                          ipc::KvPersonalityResult r;
                                          h.getPersonalityInfo(r, at, kDevice);
                                          return kvtest::recordText(r);
                                      },
                                      "KvPersonalityResult(error=KvErr(success=0, message=%parse, "
                                      "type=UNSPECIFIED), personality=<null>)" },
                      MalformedCase { "setParamValue",
                                      [](Handler &h, Loc at) {
                                          ipc::KvErr r;
                                          h.setParamValue(r, at, "label", "x", kDevice);
                                          return kvtest::recordText(r);
                                      },
                                      "KvErr(success=0, message=Unable to find personality for "
                                      "location: blk[0, type=UNSPECIFIED)" },
                      MalformedCase { "getConstraints",
                                      [](Handler &h, Loc at) {
                                          std::vector<ipc::KvConstraint> r;
                                          h.getConstraints(r, at, kDevice);
                                          return std::to_string(r.size());
                                      },
                                      "0" },
                      MalformedCase { "getLocationItems",
                                      [](Handler &h, Loc at) {
                                          std::vector<std::string> r;
                                          h.getLocationItems(r, true, false, at, kDevice);
                                          // The two flags are fixed to one combination; only the
                                          // empty answer matters here.
                                          return joined(r);
                                      },
                                      "[]" },
                      MalformedCase { "setAliases",
                                      [](Handler &h, Loc at) {
                                          ipc::KvErr r;
                                          h.setAliases(r, at, kDevice, { "x" });
                                          return kvtest::recordText(r);
                                      },
                                      "KvErr(success=0, message=%parse, type=UNSPECIFIED)" },
                      MalformedCase { "getAliases",
                                      [](Handler &h, Loc at) {
                                          std::vector<std::string> r;
                                          h.getAliases(r, at, kDevice);
                                          return joined(r);
                                      },
                                      "[]" }),
    [](const ::testing::TestParamInfo<MalformedCase> &info) {
        // The operation name becomes the suffix of each instantiated test, e.g.
        // EveryOperationTakingOne/BackendMalformedLocation.KeepsTheManagersAnswer/setAliases.
        return std::string(info.param.operation);
    });

} // namespace
