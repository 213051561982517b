// The device modifier's parameter, alias, route and reset edits with undo,
// its fix-ups, lock reasons and resource search, over the design of
// tests/data/device_modifier opened through the real adapter behind a
// counting proxy (KvModifierWorld.h).
#include "KvModifierWorld.h"

#include "config_toolkit/filemanager/KvDesignFileDeviceModifier.h"
#include "config_toolkit/filemanager/KvDesignFileFixup.h"
#include "config_toolkit/filemanager/KvRouteUndoCommand.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Named within the anonymous namespace: the directory's tests share
// combined sources, so local names stay apart by file (and the alias ipc
// here hides the toolkit's own ipc namespace that another source may bring
// in with a using-directive).
namespace {
namespace modifier_parameters {

namespace ipc = ::orvo::config::ipc;
using kvtest::KvModifierWorld;
using orvo::config_toolkit::KvDesignFileDeviceModifier;
using orvo::config_toolkit::KvDeviceChangeSet;

using Ids = std::set<QString>;

// A prompts trace as one text, so that a failure shows it.
std::string lines(const QStringList &trace) { return trace.join(QLatin1Char('\n')).toStdString(); }

// What the modifier announced, one entry per signal.
struct Announcements
{
    // One entry per locationChanged emission, holding the id set that signal carried, in the order
    // the signals arrived.
    std::vector<Ids> locations;
    // One entry per paramValueChanged emission, kept apart from the locations so a row can expect
    // one kind of signal without the other.
    std::vector<Ids> params;

    // The undo table calls this between the push, the undo and the redo, so that each phase is
    // compared on its own against the same expected lists.
    void clear()
    {
        locations.clear();
        params.clear();
    }
};

// The lambdas capture heard by reference and push a copy of each emitted set. The vectors
// therefore record both how many signals came and their order.
void listen(KvDesignFileDeviceModifier *modifier, Announcements &heard)
{
    // Only these two signals are recorded; any other signal the modifier emits leaves heard
    // untouched.
    QObject::connect(modifier, &KvDesignFileDeviceModifier::locationChanged,
                     [&heard](std::set<QString> ids) { heard.locations.push_back(ids); });
    QObject::connect(modifier, &KvDesignFileDeviceModifier::paramValueChanged,
                     [&heard](std::set<QString> ids) { heard.params.push_back(ids); });
}

// Builds a fix-up from an action and its key-to-text data. The description is a fixed text that
// none of these checks compare.
ipc::KvFixup fixupOf(ipc::KvFixupAction::type action,
                     std::map<ipc::KvFixupDataKey::type, std::string> data)
{
    ipc::KvFixup fixup;
    fixup.action = action;
    // The data arrives by value, so it is moved in; callers' maps such as blockData stay intact.
    fixup.fixupData = std::move(data);
    fixup.description = "test";
    return fixup;
}

// --- The undo table ---------------------------------------------------------------

// One edit as the editor makes it, with what it must leave behind: the
// signals of the push (one entry per emitted signal; undo and redo announce
// the same sets), the stack after the push, the callback calls of the push and
// the prompts' traces. Undo and redo each call the callback once. A row whose command is dropped
// (or never pushed) checks that the design did not change.
struct UndoRow
{
    // Used both by PrintTo and by the instantiation's name generator, so it must be a valid gtest
    // name: letters, digits and underscores only.
    const char *name;
    // Receives the world and a counting callback. It performs the edit and may check the design
    // straight after the push.
    std::function<void(KvModifierWorld &, std::function<void()>)> edit;
    // Compared after the push, after the undo and after the redo alike, since each of the three
    // announces the same sets.
    std::vector<Ids> locations;
    std::vector<Ids> params;
    // A count of 0 means the command dropped itself or was never pushed. The test then only checks
    // that the stack is still clean and stops there.
    int stackCount;
    // The count is cumulative: the undo adds one and the redo one more. For example, a row with 1
    // expects 2 after the undo and 3 after the redo.
    int callbacksOnPush;
    // Compared as one joined text, so that a mismatch prints every prompt line.
    QStringList trace;
    // The design saved after the push differs from the one before.
    bool changesDesign;
    // The prompts' traces of the undo and of the redo.
    QStringList undoTrace = {};
    QStringList redoTrace = {};
};

// gtest finds this overload by argument-dependent lookup in this namespace. A failing row then
// prints its name instead of a byte dump of the struct.
void PrintTo(const UndoRow &row, std::ostream *os) { *os << row.name; }

// Empty on purpose: the fixture only carries the UndoRow parameter into TEST_P.
class DeviceModifierUndoTable : public ::testing::TestWithParam<UndoRow>
{
};

// Push, then undo, then redo on a fresh world. Each phase checks the signals, the callback count,
// the prompts and the saved design against the row.
TEST_P(DeviceModifierUndoTable, UndoGivesTheDesignBeforeAndRedoTheDesignAfter)
{
    const UndoRow &row = GetParam();
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    Announcements heard;
    listen(world.modifier(), heard);
    int callbacks = 0;
    // A snapshot of the saved design before the edit. The undo must bring the saved text back to
    // exactly this.
    const QByteArray before = world.saved();

    // The callback only counts its calls. The modifier decides when, and whether, to call it.
    row.edit(world, [&callbacks] { ++callbacks; });
    EXPECT_EQ(heard.locations, row.locations);
    EXPECT_EQ(heard.params, row.params);
    EXPECT_EQ(callbacks, row.callbacksOnPush);
    EXPECT_EQ(lines(world.trace), lines(row.trace));
    // ASSERT rather than EXPECT: the undo and redo steps below assume the stack holds exactly the
    // number of commands the row names.
    ASSERT_EQ(world.stack().count(), row.stackCount);
    const QByteArray after = world.saved();
    // This compares saved bytes rather than the stack. A pushed command that changed nothing, such
    // as a refused route update, therefore expects false here.
    EXPECT_EQ(after != before, row.changesDesign);
    // With no command there is nothing to undo. A dropped command must not leave the stack dirty
    // either.
    if (row.stackCount == 0) {
        EXPECT_TRUE(world.stack().isClean());
        return;
    }
    EXPECT_FALSE(world.stack().isClean());

    // Each undo and each redo calls the callback exactly once; this names that step size for the
    // cumulative counts below.
    const int perStep = 1;
    // Clearing first keeps the signals and prompts of the push out of the undo's comparison.
    heard.clear();
    world.trace.clear();
    // QUndoStack keeps an undone command for redo, which is why the count stays 1 while the index
    // moves back to the clean one.
    world.stack().undo();
    EXPECT_TRUE(world.stack().isClean());
    EXPECT_EQ(world.stack().count(), 1);
    EXPECT_EQ(callbacks, row.callbacksOnPush + perStep);
    // The saved design after the undo must read as the same text as the snapshot taken before the
    // edit.
    EXPECT_PRED_FORMAT2(kvtest::sameText, world.saved(), before);
    EXPECT_EQ(heard.locations, row.locations);
    EXPECT_EQ(heard.params, row.params);

    EXPECT_EQ(lines(world.trace), lines(row.undoTrace));

    heard.clear();
    world.trace.clear();
    // The redo must reproduce the post-push design, announcements and callback call. The prompts
    // it shows may differ from the push's, so they are checked against redoTrace.
    world.stack().redo();
    EXPECT_FALSE(world.stack().isClean());
    EXPECT_EQ(callbacks, row.callbacksOnPush + 2 * perStep);
    EXPECT_PRED_FORMAT2(kvtest::sameText, world.saved(), after);
    EXPECT_EQ(heard.locations, row.locations);
    EXPECT_EQ(heard.params, row.params);
    EXPECT_EQ(lines(world.trace), lines(row.redoTrace));
}

// Location ids of the test design, with the display names the edits pass alongside them ("IO 0",
// "Aux 0", "Block 0").
const QString ovak = QStringLiteral("ovak[0]");
const QString aux = QStringLiteral("blk[0].aux[0]");
const QString block = QStringLiteral("blk[0]");
// A route id joins two location ids with a semicolon, as the unknown-route test also does.
const std::string netId = "blk[0].sub[0].q[0];peri[0].clk_in[0]";

// Builds an update for the one route netId that sets only its locked resources, to an empty set.
// __set_locked marks the Thrift field as present, so the empty value is sent rather than skipped.
ipc::KvRouteUpdate unlockNet()
{
    ipc::KvRouteUpdate update;
    update.id = netId;
    update.__set_locked(ipc::KvRouteResources());
    return update;
}

// Fix-up data naming the empty block location. Rows add a template or parameter keys through
// withData.
const std::map<ipc::KvFixupDataKey::type, std::string> blockData = {
    { ipc::KvFixupDataKey::DEVICE_ID, KvModifierWorld::deviceId },
    { ipc::KvFixupDataKey::LOCATION, "blk[0]" },
    { ipc::KvFixupDataKey::LOCATION_DISPLAY_NAME, "Block 0" },
};

// Overlays more on data, with entries of more replacing any with the same key. Both maps are taken
// by value, so blockData and ovakData stay unchanged. For example, withData(blockData,
// {TEMPLATE_ID: "bitag"}) has four entries.
std::map<ipc::KvFixupDataKey::type, std::string>
withData(std::map<ipc::KvFixupDataKey::type, std::string> data,
         std::map<ipc::KvFixupDataKey::type, std::string> more)
{
    for (auto &entry : more)
        data[entry.first] = entry.second;
    return data;
}

// Fix-up data naming the populated IO location, whose personality holds the label parameter and
// the lock reason.
const std::map<ipc::KvFixupDataKey::type, std::string> ovakData = {
    { ipc::KvFixupDataKey::DEVICE_ID, KvModifierWorld::deviceId },
    { ipc::KvFixupDataKey::LOCATION, "ovak[0]" },
    { ipc::KvFixupDataKey::LOCATION_DISPLAY_NAME, "IO 0" },
};

// The prompt the engine's refusal of an unknown parameter produces, in the trace's
// call-and-arguments form. Push, undo and redo each show it once.
const QString unknownParameter =
    QStringLiteral("showError(Error setting parameter.\n[IO 0, No such]|Unable to find parameter "
                   "'nosuch' in configuration 'IO (tagA, first)')");
// The prompt for the malformed route id "blk[0" used by the refused-route cases.
const QString badRouteId = QStringLiteral("showError(Error updating route.|Failed to parse "
                                          "location 'blk[0'. Cannot parse '' as integer)");

// A notice's fix-up as the notice view applies it.
void applyThroughNotice(KvModifierWorld &w, std::function<void()> callback, ipc::KvFixup fixup)
{
    // A temporary fix-up object over the world's manager, applied with the row's counting
    // callback. The push, signals and callback therefore all come from the fix-up path rather than
    // the modifier's own methods.
    orvo::config_toolkit::KvDesignFileFixup(w.manager.get(), std::move(fixup)).apply(callback);
}

// Each row below lists, in order: name, edit, location sets, parameter sets, stack count, push
// callbacks, push trace, and changesDesign, with undo and redo traces only where prompts repeat.
const UndoRow undoRows[] = {
    { "changeWithUndoNewValue",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // Arguments are location, location display name, parameter id, parameter display name
          // and new value. The read right after shows that the push applied the value at once.
          w.modifier()->changeWithUndo(cb, ovak, "IO 0", "label", "Label", "omega");
          EXPECT_EQ(w.modifier()->parameters(ovak).at(0).value, "omega");
      },
      {},
      { { "label" } },
      1,
      1,
      {},
      true },
    { "changeWithUndoSameValue",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // "alpha" is the label's stored value, as QueriesReadTheOpenDesign shows. An unchanged
          // value pushes nothing, announces nothing and never calls the callback.
          w.modifier()->changeWithUndo(cb, ovak, "IO 0", "label", "Label", "alpha");
      },
      {},
      {},
      0,
      0,
      {},
      false },
    // The personality reports no such parameter: its old value reads as
    // empty, and the engine refuses both values.
    { "changeWithUndoUnknownParameter",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // The command is still pushed and the parameter id announced, yet the design never
          // changes. Each of the push, undo and redo reports the same refusal.
          w.modifier()->changeWithUndo(cb, ovak, "IO 0", "nosuch", "No such", "1");
      },
      {},
      { { "nosuch" } },
      1,
      1,
      { unknownParameter },
      false,
      { unknownParameter },
      { unknownParameter } },
    { "updateAliasesUnchanged",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // aux already holds exactly { "tagB" } (the alias undo test returns to it). The alias
          // command is still pushed and the location announced, though the saved design stays the
          // same.
          w.modifier()->updateAliases(cb, aux, "Aux 0", { "tagB" });
      },
      { { aux } },
      {},
      1,
      1,
      {},
      false },
    { "updateAliasesChanged",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // The new aliases can be read back at once, in the order given.
          w.modifier()->updateAliases(cb, aux, "Aux 0", { "tagB", "second" });
          EXPECT_EQ(w.modifier()->aliases(aux), QStringList({ "tagB", "second" }));
      },
      { { aux } },
      {},
      1,
      1,
      {},
      true },
    // The label goes back to the template's default; the lock stays.
    { "resetParametersChanged",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // After the reset the first parameter reads the template's default instead of "alpha".
          w.modifier()->resetParameters(cb, ovak, "IO 0");
          EXPECT_EQ(w.modifier()->parameters(ovak).at(0).value, "tag");
      },
      { { ovak } },
      {},
      1,
      1,
      {},
      true },
    // Every value is the default already: the command drops itself, but
    // the remove and re-create are still announced.
    { "resetParametersUnchanged",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // Unlike the alias row above, the reset drops its command, so the stack count is 0 even
          // though a location set is announced.
          w.modifier()->resetParameters(cb, aux, "Aux 0");
      },
      { { aux } },
      {},
      0,
      0,
      {},
      false },
    { "resetParametersEmptyLocation",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // blk[0] holds no personality, since its template id reads empty in the queries test.
          // The location is still announced, but no command stays on the stack.
          w.modifier()->resetParameters(cb, block, "Block 0");
      },
      { { block } },
      {},
      0,
      0,
      {},
      false },
    { "resetParametersFailingRead",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // The read is made to throw before the reset starts. stopThrowingAll then lets the
          // world's later reads and saves run normally.
          w.proxy().throwOn("getPersonality", "proxy: read failed");
          w.modifier()->resetParameters(cb, ovak, "IO 0");
          w.proxy().stopThrowingAll();
          // Zero calls show the reset stopped at the failed read, before removing or re-creating
          // the personality.
          EXPECT_EQ(w.proxy().calls("removePersonality"), 0);
          EXPECT_EQ(w.proxy().calls("updatePersonality"), 0);
      },
      {},
      {},
      0,
      0,
      { "showError(proxy: read failed|)" },
      false },
    { "updateRouteAccepted",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // The third argument asks for failures to be shown as prompts. The loop then finds netId
          // among the device's routes and checks that its locked switches are gone.
          EXPECT_TRUE(w.modifier()->updateRoute(cb, unlockNet(), true));
          for (const ipc::KvRoute &route : w.modifier()->routes().routes) {
              if (route.id == netId) {
                  EXPECT_TRUE(route.locked.switches.empty());
              }
          }
      },
      {},
      {},
      1,
      1,
      {},
      true },
    { "updateRouteRefused",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // Only the id is broken; the locked field is still the empty set from unlockNet.
          ipc::KvRouteUpdate update = unlockNet();
          update.id = "blk[0";
          // The refused update returns false but still leaves its command on the stack. The design
          // stays unchanged and the engine's parse error is prompted.
          EXPECT_FALSE(w.modifier()->updateRoute(cb, update, true));
      },
      {},
      {},
      1,
      1,
      { badRouteId },
      false },
    // The fix-ups of notices, as the notice view applies them.
    { "fixupEnableBlockWithTemplate",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // The template id comes from the fix-up data, so no choice is asked. The block's
          // template then reads with its version appended.
          applyThroughNotice(
              w, cb,
              fixupOf(ipc::KvFixupAction::ENABLE_BLOCK,
                      withData(blockData, { { ipc::KvFixupDataKey::TEMPLATE_ID, "bitag" } })));
          EXPECT_EQ(w.modifier()->templateId(block), "bitag-1.0");
      },
      { { block } },
      {},
      1,
      1,
      {},
      true },
    { "fixupEnableBlockChoosingTheTemplate",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // The queued answer is consumed by the selectChoice prompt, which is asked because
          // blockData names no template for a block that offers several.
          w.prompts->choiceAnswers.push_back("bimux");
          // blockData alone, without TEMPLATE_ID, leaves the choice of template to the prompt.
          applyThroughNotice(w, cb, fixupOf(ipc::KvFixupAction::ENABLE_BLOCK, blockData));
          EXPECT_EQ(w.modifier()->templateId(block), "bimux-1.0");
      },
      { { block } },
      {},
      1,
      1,
      { "selectChoice('Block 0' supports multiple personalities. Select the one that should be "
        "enabled here.)" },
      true },
    { "fixupDisableBlock",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // The removal of ovak's personality is announced as a location change, with no parameter
          // set.
          applyThroughNotice(w, cb, fixupOf(ipc::KvFixupAction::DISABLE_BLOCK, ovakData));
          // The personality goes; the location keeps its aliases.
          EXPECT_FALSE(w.modifier()->hasPersonality(ovak));
          EXPECT_EQ(w.modifier()->aliases(ovak), QStringList({ "tagA", "first" }));
      },
      { { ovak } },
      {},
      1,
      1,
      {},
      true },
    { "fixupParameterValue",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // A parameter fix-up announces only the parameter id, as a direct changeWithUndo does,
          // and no location.
          applyThroughNotice(
              w, cb,
              fixupOf(ipc::KvFixupAction::PARAMETER_VALUE,
                      withData(ovakData,
                               { { ipc::KvFixupDataKey::PARAM_ID, "label" },
                                 { ipc::KvFixupDataKey::PARAM_DISPLAY_NAME, "Label" },
                                 { ipc::KvFixupDataKey::PARAM_VALUE, "fixed" } })));
          // The fixed value reads back from the first parameter straight after the push.
          EXPECT_EQ(w.modifier()->parameters(ovak).at(0).value, "fixed");
      },
      {},
      { { "label" } },
      1,
      1,
      {},
      true },
    { "fixupRemoveHwReference",
      [](KvModifierWorld &w, std::function<void()> cb) {
          // This action leaves the stack, the signals and the design untouched.
          // DirectFixupsApplyTheirAction also shows that it returns an empty change set.
          applyThroughNotice(w, cb, fixupOf(ipc::KvFixupAction::REMOVE_HW_REFERENCE, ovakData));
      },
      {},
      {},
      0,
      0,
      {},
      false },
};

// Each instance is named by the row's name field, so those must stay unique across undoRows.
INSTANTIATE_TEST_SUITE_P(Rows, DeviceModifierUndoTable, ::testing::ValuesIn(undoRows),
                         [](const ::testing::TestParamInfo<UndoRow> &info) {
                             return std::string(info.param.name);
                         });

// --- Direct edits ---------------------------------------------------------------------

TEST(DeviceModifierParameters, ResetUndoRestoresValuesOwningCoreAndLockReason)
{
    // A null callback is accepted; the reset is still pushed and undoable.
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    KvDesignFileDeviceModifier *modifier = world.modifier();
    modifier->resetParameters(nullptr, ovak, "IO 0");
    ASSERT_EQ(world.stack().count(), 1);
    // The command title embeds the location's display name between quotes.
    EXPECT_EQ(world.stack().text(0), QStringLiteral("Reset 'IO 0' Parameters"));
    // The reset re-creates the personality with default values but keeps its lock reason.
    ipc::KvPersonalityResult reset = modifier->personality("ovak[0]");
    ASSERT_TRUE(reset.__isset.personality);
    EXPECT_EQ(reset.personality.lockReason, "kept for A");
    ASSERT_EQ(reset.personality.parameters.size(), 1u);
    EXPECT_EQ(reset.personality.parameters[0].value, "tag");

    // The undo restores the earlier value, and the lock reason is still there afterwards.
    world.stack().undo();
    const ipc::KvPersonalityResult back = modifier->personality("ovak[0]");
    ASSERT_TRUE(back.__isset.personality);
    EXPECT_EQ(back.personality.lockReason, "kept for A");
    EXPECT_EQ(back.personality.parameters[0].value, "alpha");
}

TEST(DeviceModifierParameters, UpdateAliasesPushesTheAliasCommandWithItsTitle)
{
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    // A null callback here too; the stack entry is what the test inspects.
    world.modifier()->updateAliases(nullptr, aux, "Aux 0", { "tagB", "second" });
    ASSERT_EQ(world.stack().count(), 1);
    EXPECT_EQ(world.stack().text(0), QStringLiteral("'Aux 0' Alias Changed"));
    EXPECT_EQ(world.modifier()->aliases(aux), QStringList({ "tagB", "second" }));
    world.stack().undo();
    // The undo returns aux to its single original alias.
    EXPECT_EQ(world.modifier()->aliases(aux), QStringList({ "tagB" }));
}

TEST(DeviceModifierParameters, RefusedRouteUpdateWithoutReportingShowsNothing)
{
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    ipc::KvRouteUpdate update = unlockNet();
    update.id = "blk[0";
    // With reporting off, the refusal still returns false and still pushes a command, but shows no
    // prompt.
    EXPECT_FALSE(world.modifier()->updateRoute(nullptr, update, false));
    EXPECT_TRUE(world.trace.isEmpty()) << world.trace.join('\n').toStdString();
    ASSERT_EQ(world.stack().count(), 1);
    EXPECT_EQ(world.stack().text(0), QStringLiteral("Routing Changed"));
    // The command keeps the outcome of its last step: the previous state
    // (no such route: an empty one) applies, the refused one fails again.
    const auto *command =
        dynamic_cast<const orvo::config_toolkit::KvRouteUndoCommand *>(world.stack().command(0));
    ASSERT_NE(command, nullptr);
    // Code -1 after the push means the refused update failed when first applied.
    EXPECT_EQ(command->result().code, -1);
    world.stack().undo();
    // Undo applies the recorded previous state, which the engine accepts with code 0; on failure
    // the message is printed.
    EXPECT_EQ(command->result().code, 0) << command->result().message().toStdString();
    world.stack().redo();
    // The redo re-runs the refused update. The message is the engine's text alone, without the
    // "Error updating route." title that only a prompt would add.
    EXPECT_EQ(command->result().code, -1);
    EXPECT_EQ(command->result().message(),
              QStringLiteral("Failed to parse location 'blk[0'. Cannot parse '' as integer"));
    EXPECT_TRUE(world.trace.isEmpty()) << lines(world.trace);
}

// A route the device does not have: the previous state is empty, with all
// three fields set, and undo applies it.
TEST(DeviceModifierParameters, UpdateRouteOfAnUnknownIdRecordsAnEmptyPreviousState)
{
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    ipc::KvRouteUpdate update;
    // A route id the device does not list. Only its alias is set, and the modifier is called with
    // reporting off.
    update.id = "ovak[0].amuxa[0];ovak[0].amuxa[2]";
    update.__set_routeAlias("spare");
    world.modifier()->updateRoute(nullptr, update, false);
    EXPECT_EQ(world.stack().count(), 1);
    // Counts are reset after the push, so the check below covers the undo alone.
    world.proxy().resetCounts();
    world.stack().undo();
    // Exactly one updateRoute call shows that the undo applied the empty previous state rather
    // than skipping it.
    EXPECT_EQ(world.proxy().calls("updateRoute"), 1);
}

// An edit after which the engine drops or adds another location's
// personality (the inner backend removes the clock when a parameter is set,
// as a dependent personality would go, and places a tag on blk[0] when
// aliases are set): the change set names those locations, and the edited
// location only where the edit itself names it.
class DependentChangesBackend : public kvtest::KvProxyBackend
{
public:
    // real keeps the unwrapped handler, so the extra changes below go straight to it rather than
    // through the proxy's own overrides.
    explicit DependentChangesBackend(ipc::ConfiguratorBackendIf *real)
        : KvProxyBackend(real), real(real)
    { }

    void setParamValue(ipc::KvErr &r, const std::string &location, const std::string &paramId,
                       const std::string &value, const std::string &deviceId) override
    {
        // The requested edit is forwarded first, so the dependent removal happens after it, as the
        // engine would do it.
        KvProxyBackend::setParamValue(r, location, paramId, value, deviceId);
        ipc::KvErr removed;
        // The error result of the removal is discarded; the test only cares that the engine's
        // state changed.
        real->removePersonality(removed, "peri[0]", deviceId);
    }
    void setAliases(ipc::KvErr &r, const std::string &location, const std::string &deviceId,
                    const std::vector<std::string> &aliases) override
    {
        KvProxyBackend::setAliases(r, location, deviceId, aliases);
        ipc::KvPersonalityResult placed;
        // This places a personality from the "bitag" template on the empty block, with empty name
        // arguments and no parameters; its result is ignored.
        real->updatePersonality(placed, "blk[0]", "", "", "bitag", {}, deviceId);
    }

private:
    ipc::ConfiguratorBackendIf *real;
};

TEST(DeviceModifierParameters, ChangeSetsNameTheLocationsTheEngineChangedElsewhere)
{
    // innerServerMaker receives this address, and building the world fills it with the backend the
    // world uses.
    DependentChangesBackend *inner = nullptr;
    KvModifierWorld world(kvtest::innerServerMaker(&inner));
    ASSERT_TRUE(world.opened);

    // A direct edit, with no undo command, that returns the change set. peri[0] is named because
    // the backend removed it, while the edited blk[0].sub[0] itself is not.
    const KvDeviceChangeSet set =
        world.modifier()->setParamValue("blk[0].sub[0]", "Sub 0", "label", "Label", "other");
    EXPECT_EQ(set.deviceId, KvModifierWorld::deviceId);
    EXPECT_EQ(set.locations, Ids({ "peri[0]" }));
    EXPECT_EQ(set.paramIds, Ids({ "label" }));

    // The alias edit names its own location, and the engine's placement on blk[0] adds that
    // location too. Set ordering gives blk[0] before ovak[0].
    const KvDeviceChangeSet aliased = world.modifier()->setAliases("ovak[0]", "IO 0", { "tagA" });
    EXPECT_EQ(aliased.locations, Ids({ "blk[0]", "ovak[0]" }));
    EXPECT_TRUE(aliased.paramIds.empty());
    EXPECT_TRUE(world.trace.isEmpty()) << world.trace.join('\n').toStdString();
}

// A failed alias edit still names its location, and says why.
TEST(DeviceModifierParameters, FailedDirectEditsKeepTheirChangeSets)
{
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    // The proxy throws on setAliases, so the alias edit fails; the change set still carries the
    // device and the location.
    world.proxy().throwOn("setAliases", "proxy: gone");
    const KvDeviceChangeSet aliased = world.modifier()->setAliases("ovak[0]", "IO 0", { "x" });
    EXPECT_EQ(aliased.deviceId, KvModifierWorld::deviceId);
    EXPECT_EQ(aliased.locations, Ids({ "ovak[0]" }));
    // setAliases is still set to throw, but it is not called again; this throw hits only the
    // parameter edit.
    world.proxy().throwOn("setParamValue", "proxy: gone");
    const KvDeviceChangeSet set =
        world.modifier()->setParamValue("ovak[0]", "IO 0", "label", "Label", "x");
    EXPECT_EQ(set.deviceId, KvModifierWorld::deviceId);
    // A failed parameter set names no locations, though it still names its parameter.
    EXPECT_TRUE(set.locations.empty());
    EXPECT_EQ(set.paramIds, Ids({ "label" }));
    // Each failure prompts once, in call order, with a title that embeds the display names.
    EXPECT_EQ(lines(world.trace),
              lines(QStringList({ "showError(Error setting aliases.\nIO 0|proxy: gone)",
                                  "showError(Error setting parameter.\n[IO 0, Label]|proxy: "
                                  "gone)" })));
}

TEST(DeviceModifierParameters, EmitChangesAnnouncesOnlyTheSetsThatHoldIds)
{
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    Announcements heard;
    listen(world.modifier(), heard);
    // A change set with only the device id set announces nothing at all.
    KvDeviceChangeSet changes;
    changes.deviceId = KvModifierWorld::deviceId;
    world.modifier()->emitChanges(changes);
    EXPECT_TRUE(heard.locations.empty());
    EXPECT_TRUE(heard.params.empty());
    changes.paramIds = { "label" };
    // With parameter ids set, only paramValueChanged fires, carrying those ids.
    world.modifier()->emitChanges(changes);
    EXPECT_TRUE(heard.locations.empty());
    EXPECT_EQ(heard.params, std::vector<Ids>({ { "label" } }));
    changes.locations = { "ovak[0]" };
    // Now both sets hold ids, so both signals fire. The parameter set is announced a second time,
    // which brings params to two entries.
    world.modifier()->emitChanges(changes);
    EXPECT_EQ(heard.locations, std::vector<Ids>({ { "ovak[0]" } }));
    EXPECT_EQ(heard.params.size(), 2u);
}

// A fix-up that would enable a block but names no template has nothing to
// enable: it must not remove what the location holds.
TEST(DeviceModifierParameters, EnableFixupWithoutTemplateChangesNothing)
{
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    const QByteArray before = world.saved();
    world.proxy().resetCounts();
    // Two cases: a TEMPLATE_ID key present but empty, and the key left out entirely. "absent" is
    // only a label, since ovakData carries no template key.
    for (const std::string &templateId : { std::string(), std::string("absent") }) {
        ipc::KvFixup fixup = fixupOf(ipc::KvFixupAction::ENABLE_BLOCK, ovakData);
        if (templateId.empty())
            fixup.fixupData[ipc::KvFixupDataKey::TEMPLATE_ID] = "";
        // The manager's immediate path returns the change set directly, without pushing anything
        // to the undo stack.
        const KvDeviceChangeSet changes = world.manager->applyFixupNow(fixup);
        EXPECT_TRUE(changes.locations.empty());
        EXPECT_TRUE(changes.paramIds.empty());
    }
    // The counts were reset before the loop, so zero here covers both cases.
    EXPECT_EQ(world.proxy().calls("removePersonality"), 0);
    EXPECT_EQ(world.proxy().calls("updatePersonality"), 0);
    EXPECT_TRUE(world.modifier()->hasPersonality(ovak));
    EXPECT_EQ(world.saved(), before);
    EXPECT_TRUE(world.trace.isEmpty()) << world.trace.join('\n').toStdString();
}

TEST(DeviceModifierParameters, DirectFixupsApplyTheirAction)
{
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    KvDesignFileDeviceModifier *modifier = world.modifier();
    KvDeviceChangeSet enabled = modifier->applyFixup(
        fixupOf(ipc::KvFixupAction::ENABLE_BLOCK,
                withData(blockData, { { ipc::KvFixupDataKey::TEMPLATE_ID, "bitag" } })));
    EXPECT_EQ(enabled.locations, Ids({ block }));
    EXPECT_EQ(modifier->templateId(block), QStringLiteral("bitag-1.0"));

    // The parameter fix-up targets the block's newly enabled personality. It carries no parameter
    // display name, only the id and value.
    KvDeviceChangeSet set =
        modifier->applyFixup(fixupOf(ipc::KvFixupAction::PARAMETER_VALUE,
                                     withData(blockData,
                                              { { ipc::KvFixupDataKey::PARAM_ID, "label" },
                                                { ipc::KvFixupDataKey::PARAM_VALUE, "set" } })));
    EXPECT_EQ(set.paramIds, Ids({ "label" }));
    ASSERT_EQ(modifier->parameters(block).size(), 1u);
    EXPECT_EQ(modifier->parameters(block)[0].value, "set");

    KvDeviceChangeSet disabled =
        modifier->applyFixup(fixupOf(ipc::KvFixupAction::DISABLE_BLOCK, blockData));
    EXPECT_EQ(disabled.locations, Ids({ block }));
    EXPECT_FALSE(modifier->hasPersonality(block));

    KvDeviceChangeSet other =
        modifier->applyFixup(fixupOf(ipc::KvFixupAction::REMOVE_HW_REFERENCE, ovakData));
    EXPECT_TRUE(other.deviceId.empty());
    EXPECT_TRUE(other.locations.empty());
    EXPECT_TRUE(modifier->hasPersonality(ovak));
    EXPECT_TRUE(world.stack().count() == 0);
}

// --- Queries ----------------------------------------------------------------------------

TEST(DeviceModifierParameters, QueriesReadTheOpenDesign)
{
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    KvDesignFileDeviceModifier *modifier = world.modifier();
    // A template id reads as the template and its version, joined by a dash.
    EXPECT_EQ(modifier->templateId(ovak), QStringLiteral("bitag-1.0"));
    // An empty location has no template, which reads as a null QString.
    EXPECT_EQ(modifier->templateId(block), QString());
    const std::vector<ipc::KvParam> params = modifier->parameters(ovak);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].id, "label");
    EXPECT_EQ(params[0].value, "alpha");
    EXPECT_TRUE(modifier->parameters(block).empty());

    world.proxy().resetCounts();
    // An empty location id returns at once. The zero call count shows that no backend call was
    // made at all.
    EXPECT_TRUE(modifier->parameters(QString()).empty());
    EXPECT_EQ(world.proxy().totalCalls(), 0);

    // The route list comes back with its error record; on failure its message is streamed by the
    // check.
    const ipc::KvRouteResult routes = modifier->routes();
    EXPECT_TRUE(routes.error.success) << routes.error.message;
    const auto net = std::find_if(routes.routes.begin(), routes.routes.end(),
                                  [](const ipc::KvRoute &route) { return route.id == netId; });
    ASSERT_NE(net, routes.routes.end());
    // The route's locked resources list its one locked switch, which the unlocking edits clear.
    EXPECT_EQ(net->locked.switches, std::vector<std::string>({ "ta0_intermediate0" }));
}

// Lock reasons: a locked personality makes its location read-only and
// closed to enabling; a location's own lock only closes it to enabling.
TEST(DeviceModifierParameters, LockReasonsOfPersonalityAndLocation)
{
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    KvDesignFileDeviceModifier *modifier = world.modifier();
    using Table = KvDesignFileDeviceModifier::LockReasons;
    const int cannotEnable = KvDesignFileDeviceModifier::CANNOT_ENABLE;
    const int readOnly = KvDesignFileDeviceModifier::READ_ONLY;

    // A locked personality puts its reason under both keys. Other locations, including unknown
    // ids, give an empty table, and the final trace check shows that they prompt nothing.
    EXPECT_EQ(modifier->lockReasons(ovak),
              Table({ { cannotEnable, { "kept for A" } }, { readOnly, { "kept for A" } } }));
    EXPECT_EQ(modifier->lockReasons(aux), Table());
    EXPECT_EQ(modifier->lockReasons(QStringLiteral("nowhere[3]")), Table());

    // The record overload takes the location's lock from the record itself, so editing the copy's
    // lockReason is enough. The personality's reason comes first and the location's after it.
    ipc::KvLocationInfo reserved = modifier->locationInfo("ovak[0]");
    ASSERT_EQ(reserved.id, "ovak[0]");
    reserved.lockReason = "reserved";
    EXPECT_EQ(
        modifier->lockReasons(reserved),
        Table({ { cannotEnable, { "kept for A", "reserved" } }, { readOnly, { "kept for A" } } }));
    // With no personality, only the location's own lock applies, and only under CANNOT_ENABLE.
    ipc::KvLocationInfo empty = modifier->locationInfo("blk[0]");
    ASSERT_EQ(empty.id, "blk[0]");
    empty.lockReason = "reserved";
    EXPECT_EQ(modifier->lockReasons(empty), Table({ { cannotEnable, { "reserved" } } }));

    // Step 3 still runs after the personality read failed.
    world.proxy().throwOn("getPersonalityInfo", "proxy: no info");
    // The failed personality read is prompted once, and the location's own lock still fills the
    // table.
    EXPECT_EQ(modifier->lockReasons(empty), Table({ { cannotEnable, { "reserved" } } }));
    EXPECT_EQ(lines(world.trace), lines(QStringList({ "showError(proxy: no info|)" })));
}

struct JoinRow
{
    // Used as the instance name by the name generator below.
    const char *name;
    // Passed to joinedMessages together with key.
    KvDesignFileDeviceModifier::LockReasons table;
    int key;
    // The text expected for key; an empty QString when the key is absent or its list is empty.
    QString joined;
};

class DeviceModifierJoinedMessages : public ::testing::TestWithParam<JoinRow>
{
};

TEST_P(DeviceModifierJoinedMessages, DistinctTextsJoinedByABlankLine)
{
    // joinedMessages is static: it reads only the table given and needs no world.
    EXPECT_EQ(KvDesignFileDeviceModifier::joinedMessages(GetParam().table, GetParam().key),
              GetParam().joined);
}

// Repeated texts keep their first position and texts are joined by a blank line. For example, {
// "b", "a", "b", "c" } yields "b\n\na\n\nc".
INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceModifierJoinedMessages,
    ::testing::Values(JoinRow { "absentKey", { { 1, { "a" } } }, 2, QString() },
                      JoinRow { "emptyList", { { 1, {} } }, 1, QString() },
                      JoinRow { "one", { { 2, { "a" } } }, 2, "a" },
                      JoinRow { "repeatKeepsFirst", { { 1, { "a", "b", "a" } } }, 1, "a\n\nb" },
                      JoinRow { "orderKept", { { 1, { "b", "a", "b", "c" } } }, 1, "b\n\na\n\nc" }),
    [](const ::testing::TestParamInfo<JoinRow> &info) { return std::string(info.param.name); });

// --- The resource search -------------------------------------------------------------

// Location trees, templates and personalities of the test's choosing: every
// other operation reaches the real handler.
class CannedLocationsBackend : public kvtest::KvProxyBackend
{
public:
    using KvProxyBackend::KvProxyBackend;

    // Returned whole for any device id; the test fills it before the search.
    std::vector<ipc::KvLocationInfo> trees;
    // Template ids offered per location id; any location not listed offers none.
    std::map<std::string, std::vector<std::string>> templatesAt;

    // The device id argument is ignored.
    void getLocations(std::vector<ipc::KvLocationInfo> &r, const std::string &) override
    {
        r = trees;
    }
    void getAvailableTemplates(std::vector<ipc::KvPersonalityTemplate> &r,
                               const std::string &location, const std::string &) override
    {
        // An unlisted location leaves r as it arrived, so it offers no templates.
        const auto found = templatesAt.find(location);
        if (found == templatesAt.end())
            return;
        // Each id becomes a template with the id as its display name and version "1.0".
        for (const std::string &id : found->second) {
            ipc::KvPersonalityTemplate offered;
            offered.id = id;
            offered.displayName = id;
            offered.version = "1.0";
            r.push_back(offered);
        }
    }
};

// A location record whose display name is its id, with an optional lock reason and child records.
ipc::KvLocationInfo locationRecord(const std::string &id, const std::string &lockReason = {},
                                   std::vector<ipc::KvLocationInfo> children = {})
{
    ipc::KvLocationInfo record;
    record.id = id;
    record.displayName = id;
    record.lockReason = lockReason;
    record.children = std::move(children);
    return record;
}

// A successful read with a personality present. __set_personality marks it as set, and an empty
// lockReason means present but unlocked.
ipc::KvPersonalityResult personalityWithLock(const std::string &lockReason)
{
    ipc::KvPersonalityResult result;
    result.error.success = true;
    result.error.message = "Success!";
    ipc::KvPersonality personality;
    personality.lockReason = lockReason;
    result.__set_personality(personality);
    return result;
}

// A successful read whose personality stays unset, which reads as an empty location.
ipc::KvPersonalityResult noPersonality()
{
    ipc::KvPersonalityResult result;
    result.error.success = true;
    return result;
}

struct SearchRow
{
    const char *name;
    // The text that is matched against the offered template ids.
    QString feature;
    // With false, every matching location is accepted whatever its locks.
    bool checkLocks;
    // Location locks by id (the record's own lockReason).
    std::map<std::string, std::string> locationLocks;
    // Personalities by location: their lock reason ("" for none).
    std::map<std::string, std::string> personalities;
    // The accepted location ids, in the order the search returns them.
    std::vector<std::string> found;
    // The prompts expected, in order.
    QStringList trace;
};

void PrintTo(const SearchRow &row, std::ostream *os) { *os << row.name; }

class DeviceModifierResourceSearch : public ::testing::TestWithParam<SearchRow>
{
};

// The title of the single prompt shown when every match was refused.
const QString refusalText = QStringLiteral("The only resources found to configure have read-only "
                                           "contents or cannot be enabled.");

// Two trees: blk[0] with its sub-blocks sub[0] and aux[0], and ovak[0];
// pin[0] offers no template at all.
TEST_P(DeviceModifierResourceSearch, BreadthFirstWithLocksAndRefusals)
{
    // Each row configures the canned trees, templates and personalities, runs one search and
    // compares the found ids and the prompts.
    const SearchRow &row = GetParam();
    CannedLocationsBackend *inner = nullptr;
    KvModifierWorld world(kvtest::innerServerMaker(&inner));
    ASSERT_TRUE(world.opened);
    // An id not listed in the row has no lock of its own, an empty text.
    const auto lockOf = [&row](const std::string &id) {
        const auto found = row.locationLocks.find(id);
        return found == row.locationLocks.end() ? std::string() : found->second;
    };
    // pin[0] never takes a lock and offers no template, so it can never match, not even the empty
    // feature.
    inner->trees = {
        locationRecord("blk[0]", lockOf("blk[0]"),
                       { locationRecord("blk[0].sub[0]", lockOf("blk[0].sub[0]")),
                         locationRecord("blk[0].aux[0]", lockOf("blk[0].aux[0]")) }),
        locationRecord("ovak[0]", lockOf("ovak[0]")),
        locationRecord("pin[0]"),
    };
    inner->templatesAt = { { "blk[0]", { "bitag", "bimux" } },
                           { "blk[0].sub[0]", { "synsrc" } },
                           { "blk[0].aux[0]", { "bitag" } },
                           { "ovak[0]", { "bitag" } } };
    // Each of the four locations gets a canned read. Those not listed in the row read as empty;
    // pin[0] gets no canned read.
    for (const char *location : { "blk[0]", "blk[0].sub[0]", "blk[0].aux[0]", "ovak[0]" }) {
        const auto placed = row.personalities.find(location);
        inner->servePersonality(location,
                                placed == row.personalities.end()
                                    ? noPersonality()
                                    : personalityWithLock(placed->second));
    }

    std::vector<ipc::KvLocationInfo> resources;
    // Arguments are the feature text, the output list and whether locks are checked.
    world.modifier()->resourcesForFeature(row.feature, resources, row.checkLocks);
    std::vector<std::string> ids;
    for (const ipc::KvLocationInfo &resource : resources)
        ids.push_back(resource.id);
    EXPECT_EQ(ids, row.found);
    EXPECT_EQ(lines(world.trace), lines(row.trace));
}

// With "tag", bitag matches at blk[0], ovak[0] and blk[0].aux[0], while synsrc and bimux do not.
// Top-level locations come before children, which is why aux is last.
INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceModifierResourceSearch,
    ::testing::Values(
        SearchRow { "parentBeforeChild",
                    "tag",
                    false,
                    {},
                    {},
                    { "blk[0]", "ovak[0]", "blk[0].aux[0]" },
                    {} },
        SearchRow {
            "caseAside", "BiTaG", false, {}, {}, { "blk[0]", "ovak[0]", "blk[0].aux[0]" }, {} },
        SearchRow { "emptyFeatureMatchesEveryOffer",
                    "",
                    false,
                    {},
                    {},
                    { "blk[0]", "ovak[0]", "blk[0].sub[0]", "blk[0].aux[0]" },
                    {} },
        SearchRow { "nothingMatches", "zzz", true, {}, {}, {}, {} },
        SearchRow { "locksIgnoredWithoutCheck",
                    "tag",
                    false,
                    { { "blk[0]", "held" } },
                    { { "ovak[0]", "kept" } },
                    { "blk[0]", "ovak[0]", "blk[0].aux[0]" },
                    {} },
        // Refusals are dropped once something was accepted.
        SearchRow { "readOnlySkipped",
                    "tag",
                    true,
                    {},
                    { { "ovak[0]", "kept" } },
                    { "blk[0]", "blk[0].aux[0]" },
                    {} },
        SearchRow { "cannotEnableAcceptedOverAPersonality",
                    "mux",
                    true,
                    { { "blk[0]", "held" } },
                    { { "blk[0]", "" } },
                    { "blk[0]" },
                    {} },
        SearchRow { "cannotEnableRefusedWhenEmpty",
                    "mux",
                    true,
                    { { "blk[0]", "held" } },
                    {},
                    {},
                    { QStringLiteral("showError(%1|held)").arg(refusalText) } },
        // One text per distinct refusal, in the order met.
        SearchRow { "everyMatchRefused",
                    "tag",
                    true,
                    { { "blk[0]", "held" }, { "blk[0].aux[0]", "held" } },
                    { { "ovak[0]", "kept" } },
                    {},
                    { QStringLiteral("showError(%1|held\n\nkept)").arg(refusalText) } },
        // A locked personality's reason is the refusal, not the location's.
        SearchRow { "readOnlyBeforeCannotEnable",
                    "mux",
                    true,
                    { { "blk[0]", "held" } },
                    { { "blk[0]", "kept" } },
                    {},
                    { QStringLiteral("showError(%1|kept)").arg(refusalText) } }),
    [](const ::testing::TestParamInfo<SearchRow> &info) { return std::string(info.param.name); });

TEST(DeviceModifierParameters, ResourceSearchOverTheRealDesign)
{
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    std::vector<ipc::KvLocationInfo> resources;
    // Locks are checked against the test design's real locks and personalities.
    world.modifier()->resourcesForFeature(QStringLiteral("bitag"), resources, true);
    std::vector<std::string> ids;
    for (const ipc::KvLocationInfo &resource : resources)
        ids.push_back(resource.id);
    // ovak[0]'s tag is locked: read-only, so refused (silently, since
    // others were accepted).
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "ovak[0]"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "blk[0]"), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "blk[0].aux[0]"), 1);
    EXPECT_TRUE(world.trace.isEmpty()) << world.trace.join('\n').toStdString();
}

// --- Notices of a feature ------------------------------------------------------------

// The design's notices, of the test's choosing. An owner path starts with
// the kind of owner, then the device id and the location id.
class CannedNoticesBackend : public kvtest::KvProxyBackend
{
public:
    using KvProxyBackend::KvProxyBackend;

    // Returned whole by getNotices; each owner path follows the layout described above the class.
    std::vector<ipc::KvNotice> records;

    void getNotices(std::vector<ipc::KvNotice> &r) override { r = records; }
};

// Each notice is a warning and a root cause; only its owner path and message vary.
ipc::KvNotice noticeAt(std::vector<std::string> ownerPath, const std::string &message)
{
    ipc::KvNotice notice;
    notice.ownerPath = std::move(ownerPath);
    notice.severity = ipc::KvNoticeSeverity::WARNING;
    notice.message = message;
    notice.isRootCause = true;
    return notice;
}

// The notices of the resources that offer the feature, resource by resource
// in the search's order, each group in the design's order; locks play no
// part, and notices of other devices, other locations or the device as a
// whole are left out.
TEST(DeviceModifierParameters, FeatureNoticesFollowTheFoundResources)
{
    CannedNoticesBackend *inner = nullptr;
    KvModifierWorld world(kvtest::innerServerMaker(&inner));
    ASSERT_TRUE(world.opened);
    const std::string device = KvModifierWorld::deviceId;
    // The first notice has an extra element after the location id yet still belongs to ovak[0].
    // The other device, the device-wide notice and blk[0].sub[0], which offers no bitag, are left
    // out.
    inner->records = {
        noticeAt({ "hw", device, "ovak[0]", "bitag" }, "ovak one"),
        noticeAt({ "hw", device, "blk[0].sub[0]" }, "source"),
        noticeAt({ "hw", device, "blk[0].aux[0]" }, "aux one"),
        noticeAt({ "hw", "OTHER[0]", "ovak[0]" }, "other device"),
        noticeAt({ "hw", device, "ovak[0]" }, "ovak two"),
        noticeAt({ "hw", device }, "device-wide"),
    };

    std::vector<ipc::KvLocationInfo> resources;
    // The search runs with locks unchecked so that ovak[0], though locked, is in the list whose
    // order the notices must follow.
    world.modifier()->resourcesForFeature(QStringLiteral("bitag"), resources, false);
    // The messages expected per resource, in the order the notice records give them.
    const std::map<std::string, QStringList> byResource = {
        { "ovak[0]", { "ovak one", "ovak two" } }, { "blk[0].aux[0]", { "aux one" } }
    };
    QStringList expected;
    for (const ipc::KvLocationInfo &resource : resources) {
        const auto found = byResource.find(resource.id);
        if (found != byResource.end())
            expected << found->second;
    }
    // Guards the expectation itself: if the search dropped a resource, the comparison below would
    // test too little.
    ASSERT_EQ(expected.size(), 3) << "ovak[0] and blk[0].aux[0] offer the tag";

    QStringList messages;
    // featureNotices gathers the notices of the resources the same feature search returns.
    for (const orvo::config_toolkit::KvNotice &notice :
         world.modifier()->featureNotices(QStringLiteral("bitag")))
        messages << notice.message;
    EXPECT_EQ(lines(messages), lines(expected));
    EXPECT_TRUE(world.trace.isEmpty()) << lines(world.trace);
}

// --- Thrift exceptions -------------------------------------------------------------

struct ExceptionRow
{
    const char *name;
    // The proxy operation that is made to throw.
    const char *operation;
    // Calls the modifier and checks its fallback result; it runs inside EXPECT_NO_THROW.
    std::function<void(KvModifierWorld &)> call;
    // Each row's prompts, showing whether the thrown text became the prompt's title or its detail.
    QStringList trace;
};

void PrintTo(const ExceptionRow &row, std::ostream *os) { *os << row.name; }

class DeviceModifierThriftExceptions : public ::testing::TestWithParam<ExceptionRow>
{
};

TEST_P(DeviceModifierThriftExceptions, NeverLeaveTheModifier)
{
    // A fresh world per row, so the throwing operation never reaches any other row.
    const ExceptionRow &row = GetParam();
    KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    // Every call to the named operation throws with this text until the world is gone.
    world.proxy().throwOn(row.operation, "proxy: lost");
    // The modifier must catch the thrown exception and turn it into a prompt and a fallback value.
    EXPECT_NO_THROW(row.call(world));
    EXPECT_EQ(lines(world.trace), lines(row.trace));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceModifierThriftExceptions,
    ::testing::Values(
        ExceptionRow { "templateId",
                       "getPersonalityInfo",
                       [](KvModifierWorld &w) { EXPECT_EQ(w.modifier()->templateId(ovak), ""); },
                       { "showError(proxy: lost|)" } },
        ExceptionRow {
            "parameters",
            "getPersonality",
            [](KvModifierWorld &w) { EXPECT_TRUE(w.modifier()->parameters(ovak).empty()); },
            { "showError(proxy: lost|)" } },
        ExceptionRow { "routes",
                       "getRoutes",
                       [](KvModifierWorld &w) {
                           // After a failed read, routes returns no routes, a failed status and an
                           // empty error message; the thrown text appears only in the prompt.
                           const ipc::KvRouteResult routes = w.modifier()->routes();
                           EXPECT_TRUE(routes.routes.empty());
                           EXPECT_FALSE(routes.error.success);
                           EXPECT_EQ(routes.error.message, "");
                       },
                       { "showError(proxy: lost|)" } },
        ExceptionRow { "resourcesForFeatureLocations",
                       "getLocations",
                       [](KvModifierWorld &w) {
                           std::vector<ipc::KvLocationInfo> found;
                           // A failed location read leaves the output list empty, even with locks
                           // checked.
                           w.modifier()->resourcesForFeature("tag", found, true);
                           EXPECT_TRUE(found.empty());
                       },
                       { "showError(proxy: lost|)" } },
        // The previous state cannot be read: it is the empty one, and the
        // update still runs.
        ExceptionRow { "updateRouteReadingRoutes",
                       "getRoutes",
                       [](KvModifierWorld &w) {
                           // The update still succeeds and is pushed; only the read of the
                           // previous routes failed.
                           EXPECT_TRUE(w.modifier()->updateRoute(nullptr, unlockNet(), true));
                           EXPECT_EQ(w.stack().count(), 1);
                       },
                       { "showError(proxy: lost|)" } },
        ExceptionRow { "updateRouteApplying",
                       "updateRoute",
                       [](KvModifierWorld &w) {
                           // Here the update itself throws: it returns false, yet still leaves its
                           // command on the stack.
                           EXPECT_FALSE(w.modifier()->updateRoute(nullptr, unlockNet(), true));
                           EXPECT_EQ(w.stack().count(), 1);
                       },
                       { "showError(Error updating route.|proxy: lost)" } },
        ExceptionRow { "updateAliasesReadingAliases",
                       "getAliases",
                       [](KvModifierWorld &w) {
                           // The read of the old aliases fails, yet the alias command is still
                           // pushed.
                           w.modifier()->updateAliases(nullptr, aux, "Aux 0", { "tagB" });
                           EXPECT_EQ(w.stack().count(), 1);
                       },
                       { "showError(proxy: lost|)" } },
        // The locations before and after cannot be read: no difference, the
        // parameter is still named.
        ExceptionRow { "setParamValueLocations",
                       "getPersonalityLocations",
                       [](KvModifierWorld &w) {
                           // Both reads, before and after the edit, throw, which is why the trace
                           // holds two identical prompts.
                           const KvDeviceChangeSet set = w.modifier()->setParamValue(
                               "ovak[0]", "IO 0", "label", "Label", "x");
                           EXPECT_TRUE(set.locations.empty());
                           EXPECT_EQ(set.paramIds, Ids({ "label" }));
                       },
                       { "showError(proxy: lost|)", "showError(proxy: lost|)" } }),
    [](const ::testing::TestParamInfo<ExceptionRow> &info) {
        // Each instance is named by its row, so names must stay unique within this suite.
        return std::string(info.param.name);
    });

} // namespace modifier_parameters
} // namespace
