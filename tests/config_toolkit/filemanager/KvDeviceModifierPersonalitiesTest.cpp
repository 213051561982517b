// The device modifier's personality operations and their undo commands,
// over the design of tests/data/device_modifier opened through the real
// adapter behind the counting proxy (KvModifierWorld.h). Undo and redo are
// checked on the saved design: after an undo it equals, byte for byte, the
// design saved before the last edit; after a redo, the one saved after it.

#include "KvModifierWorld.h"

#include "config_toolkit/filemanager/KvResetUndoCommand.h"
#include "config_toolkit/filemanager/KvUpdateLocationUndoCommand.h"

#include <QCursor>
#include <QApplication>
#include <QDataStream>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using orvo::config_toolkit::KvDesignFileDeviceModifier;
using orvo::config_toolkit::KvPersonalityState;

// Named: the directory's tests share combined sources, where another file's
// using-directive would make a global alias of the record namespace ambiguous.
namespace personalities_test {

namespace ipc = orvo::config::ipc;

// Drag formats are this prefix followed by a template id. For example, prefix + "bitag-1.0"
// carries that template. The bare prefix carries no template, which is what an empty location
// drags.
const QString prefix = QStringLiteral("application/orvosuite-personality;id=");

// Every change signal of the modifier, in order, as "location:" or "param:"
// followed by the ids joined with ",".
struct SignalLog
{
    // The lambdas capture this and have no receiver object, so they stay connected for as long as
    // the modifier lives. The log must therefore outlive every signal the modifier can still emit
    // while the log is in use.
    explicit SignalLog(KvDesignFileDeviceModifier *modifier)
    {
        QObject::connect(modifier, &KvDesignFileDeviceModifier::locationChanged,
                         [this](std::set<QString> ids) { add(QStringLiteral("location:"), ids); });
        QObject::connect(modifier, &KvDesignFileDeviceModifier::paramValueChanged,
                         [this](std::set<QString> ids) { add(QStringLiteral("param:"), ids); });
    }
    // std::set iterates in sorted order, so the joined text does not depend on emission order. For
    // example, {"peri[0]", "blk[0]"} is logged as "location:blk[0],peri[0]".
    void add(const QString &kind, const std::set<QString> &ids)
    {
        entries << kind + QStringList(ids.begin(), ids.end()).join(QLatin1Char(','));
    }
    // Returns the entries and clears them, so each expectation sees only the signals since the
    // previous take.
    QStringList take()
    {
        QStringList taken = entries;
        entries.clear();
        return taken;
    }
    QStringList entries;
};

// A state as one comparable text.
std::string st(const KvPersonalityState &s)
{
    // Joins the three text fields with "|" and then each parameter as "key=value;" in the map's
    // key order. The locked tag state becomes "bitag-1.0||kept for A|label=alpha;", and the empty
    // state {} becomes "|||". Two states with the same parameters therefore give the same text,
    // whatever order the values were inserted in.
    std::string text = s.templateId + "|" + s.owningCore + "|" + s.lockReason + "|";
    for (const auto &entry : s.paramValues)
        text += entry.first + "=" + entry.second + ";";
    return text;
}

// --- The undo table -------------------------------------------------------------

struct UndoRow
{
    // Used both as the test name suffix and by PrintTo. Googletest accepts only letters, digits
    // and underscores in parameterised test names, so every row name keeps to those.
    const char *name;
    // Edits made before the one under test (no callback).
    std::function<void(kvtest::KvModifierWorld &)> setup;
    // The edit under test; it must hand the callback on.
    std::function<void(kvtest::KvModifierWorld &, std::function<void()>)> edit;
    // The change signals of the push, of the undo and of the redo.
    QStringList pushSignals;
    // Redo is checked against pushSignals, so only the undo needs a list of its own.
    QStringList undoSignals;
    // Prompt calls during the push (choices asked, errors shown).
    QStringList pushTrace;
    // Queued answers to the choice prompt.
    QStringList choices;
};

// Googletest calls this overload to print a parameter in failure messages, so a failing row is
// reported by its name instead of its raw bytes.
void PrintTo(const UndoRow &row, std::ostream *os)
{
    *os << row.name;
}

// The fixture is empty; it exists only to bind UndoRow as the parameter type.
class ModifierUndoTable : public testing::TestWithParam<UndoRow>
{
};

TEST_P(ModifierUndoTable, UndoRestoresTheDesignBeforeAndRedoTheDesignAfter)
{
    const UndoRow &row = GetParam();
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    // Most rows have no setup. ChangeOfTemplate first enables a template so that the edit has one
    // to replace.
    if (row.setup)
        row.setup(world);
    // Answers are queued before the edit so that the choice prompt raised during the push can take
    // them. With no answer queued, no choice is made (see
    // EnableWithoutTemplateOrChoiceEmitsTheLocationOnly).
    for (const QString &answer : row.choices)
        world.prompts->choiceAnswers.push_back(answer);
    // Marks the state after setup as clean. isClean after the undo then proves that the stack went
    // back exactly to this point, not merely to a design that happens to look the same.
    world.stack().setClean();
    // Clears the trace so that prompts raised during setup are not compared with pushTrace.
    world.trace.clear();
    const QByteArray before = world.saved();

    // The log is created after setup, so only the signals of the edit under test and of its undo
    // and redo are recorded.
    SignalLog log(world.modifier());
    int callbackCalls = 0;
    // The callback runs once when the edit is pushed and once on each undo and redo, which is why
    // the count is expected to go 1, 2, 3.
    row.edit(world, [&callbackCalls] { ++callbackCalls; });
    EXPECT_EQ(world.trace, row.pushTrace);
    EXPECT_EQ(log.take(), row.pushSignals);
    EXPECT_EQ(callbackCalls, 1);
    EXPECT_EQ(world.stack().count(), 1);
    EXPECT_FALSE(world.stack().isClean());
    // The wait cursor that the step sets around the backend call must be gone once the push
    // returns. Otherwise the application would stay busy-looking after the edit.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const QByteArray after = world.saved();
    // Without this check, a row whose edit changed nothing would pass the undo comparison
    // trivially.
    EXPECT_NE(after, before) << "the edit changed nothing";

    world.trace.clear();
    world.stack().undo();
    EXPECT_EQ(callbackCalls, 2);
    EXPECT_EQ(log.take(), row.undoSignals);
    EXPECT_TRUE(world.stack().isClean());
    // The undone command stays on the stack so it can be redone; only the clean index moves.
    EXPECT_EQ(world.stack().count(), 1);
    EXPECT_PRED_FORMAT2(kvtest::sameText, world.saved(), before);

    world.stack().redo();
    EXPECT_EQ(callbackCalls, 3);
    // A redo repeats the push, so it must emit the same change signals.
    EXPECT_EQ(log.take(), row.pushSignals);
    EXPECT_FALSE(world.stack().isClean());
    EXPECT_PRED_FORMAT2(kvtest::sameText, world.saved(), after);
    // The trace was cleared before the undo, so this proves that neither the undo nor the redo
    // prompts again. For the row that asked the user, the redo reuses the template chosen during
    // the push.
    EXPECT_TRUE(world.trace.isEmpty()) << world.trace.join('\n').toStdString();
}

// The trace text of the choice prompt for blk[0], quoting its display name. It serves both as a
// row's expected push trace and in the test where the question is left unanswered.
const QString choiceQuestion = QStringLiteral(
    "selectChoice('Block 0' supports multiple personalities. Select the one that should be "
    "enabled here.)");

// The last argument names each instantiated test after its row, matching PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Personalities, ModifierUndoTable,
    testing::Values(
        UndoRow{ "EnableWithTemplateId", nullptr,
                 [](kvtest::KvModifierWorld &w, std::function<void()> cb) {
                     w.modifier()->enablePersonality(std::move(cb), "blk[0]", "Block 0",
                                                     "bitag-1.0");
                 },
                 { "location:blk[0]" }, { "location:blk[0]" }, {}, {} },
        // Two templates fit: the user picks one.
        UndoRow{ "EnableWithoutTemplateIdAsksTheUser", nullptr,
                 [](kvtest::KvModifierWorld &w, std::function<void()> cb) {
                     // An empty template id makes the modifier look up the templates that fit. Two
                     // fit here, so it asks, and the queued "bimux-1.0" answers.
                     w.modifier()->enablePersonality(std::move(cb), "blk[0]", "Block 0", "");
                 },
                 { "location:blk[0]" }, { "location:blk[0]" }, { choiceQuestion },
                 { "bimux-1.0" } },
        // The tag on ovak[0] is locked and labelled alpha: undo brings that
        // personality back instead of leaving the location empty.
        UndoRow{ "EnableOverAnOccupiedLocation", nullptr,
                 [](kvtest::KvModifierWorld &w, std::function<void()> cb) {
                     // The old state recorded here is the locked tag, so undo must re-create it
                     // with its lock reason and label rather than just remove the new personality.
                     w.modifier()->enablePersonality(std::move(cb), "ovak[0]", "IO", "bitag-1.0");
                 },
                 { "location:ovak[0]" }, { "location:ovak[0]" }, {}, {} },
        // Undo re-creates the personality with its lock reason.
        UndoRow{ "DisableALockedPersonality", nullptr,
                 [](kvtest::KvModifierWorld &w, std::function<void()> cb) {
                     w.modifier()->disablePersonality(std::move(cb), "ovak[0]", "IO");
                 },
                 { "location:ovak[0]" }, { "location:ovak[0]" }, {}, {} },
        UndoRow{ "ChangeOfTemplate",
                 [](kvtest::KvModifierWorld &w) {
                     // An empty std::function is passed as the callback. The modifier must accept
                     // an edit with no callback at all.
                     w.modifier()->enablePersonality({}, "blk[0]", "Block 0", "bitag-1.0");
                 },
                 [](kvtest::KvModifierWorld &w, std::function<void()> cb) {
                     w.modifier()->changePersonality(std::move(cb), "blk[0]", "Block 0",
                                                     "bimux-1.0");
                 },
                 { "location:blk[0]" }, { "location:blk[0]" }, {}, {} },
        UndoRow{ "DropFromAnotherLocation", nullptr,
                 [](kvtest::KvModifierWorld &w, std::function<void()> cb) {
                     // The drag data is read from the occupied source ovak[0]. The test keeps
                     // ownership of it and deletes it after the drop. The signals name only the
                     // target blk[0].
                     std::unique_ptr<QMimeData> data(w.modifier()->mimeData("ovak[0]"));
                     w.modifier()->dropMimeData(std::move(cb), "Tag Moved", "blk[0]", "Block 0",
                                                data.get());
                 },
                 { "location:blk[0]" }, { "location:blk[0]" }, {}, {} }),
    [](const testing::TestParamInfo<UndoRow> &info) { return std::string(info.param.name); });

// The undo texts and states each edit records, and what reaches the backend.
TEST(DeviceModifierEdits, CommandsRecordTheirTitlesAndStates)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    KvDesignFileDeviceModifier *modifier = world.modifier();
    // Casts the newest command on the stack. This relies on every edit in this test pushing a
    // KvUpdateLocationUndoCommand.
    const auto top = [&world] {
        return static_cast<const orvo::config_toolkit::KvUpdateLocationUndoCommand *>(
            world.stack().command(world.stack().count() - 1));
    };
    // The state that ovak[0] has in the test design: template bitag-1.0, no owning core, locked
    // with "kept for A", and label alpha.
    const KvPersonalityState lockedTag{ "bitag-1.0", "", "kept for A", { { "label", "alpha" } } };

    // A disable of an empty location records two empty states.
    modifier->disablePersonality({}, "blk[0]", "Block 0");
    // Even a disable of an empty location pushes a command, and both of its states are empty.
    EXPECT_EQ(st(top()->newState()), st({}));
    EXPECT_EQ(st(top()->oldState()), st({}));

    modifier->enablePersonality({}, "blk[0]", "Block 0", "bitag-1.0");
    EXPECT_EQ(top()->text(), QStringLiteral("'Block 0' Enabled"));
    // The new state holds only the template id, because no parameter values or lock reason were
    // given.
    EXPECT_EQ(st(top()->newState()), st({ "bitag-1.0", "", "", {} }));
    EXPECT_EQ(st(top()->oldState()), st({}));

    modifier->enablePersonality({}, "ovak[0]", "IO", "bitag-1.0");
    // Enabling over ovak[0] records its locked tag as the old state. The undo that follows
    // restores it before the next edit.
    EXPECT_EQ(st(top()->oldState()), st(lockedTag));
    // Undone so that the disable below starts again from the design's own ovak[0].
    world.stack().undo();

    modifier->disablePersonality({}, "ovak[0]", "IO");
    EXPECT_EQ(top()->text(), QStringLiteral("'IO' Disabled"));
    EXPECT_EQ(st(top()->newState()), st({}));
    EXPECT_EQ(st(top()->oldState()), st(lockedTag));
    world.stack().undo();
    // lastUpdate is the most recent updatePersonality call at the proxy. Undoing the disable
    // re-creates the personality through such a call, carrying the lock reason.
    EXPECT_EQ(world.proxy().lastUpdate.lockReason, "kept for A");

    // This changes ovak[0] to the template it already has. The new state keeps the lock reason but
    // not the label.
    modifier->changePersonality({}, "ovak[0]", "IO", "bitag-1.0");
    EXPECT_EQ(top()->text(), QStringLiteral("'IO' Personality Changed"));
    EXPECT_EQ(st(top()->newState()), st({ "bitag-1.0", "", "kept for A", {} }));
    EXPECT_EQ(world.proxy().lastUpdate.lockReason, "kept for A");
    // The re-created personality is still locked.
    EXPECT_TRUE(world.saved().contains(R"(lock_reason="kept for A")"));
    world.stack().undo();
    // The whole sequence, including the undos, must raise no prompt or error.
    EXPECT_TRUE(world.trace.isEmpty()) << world.trace.join('\n').toStdString();
}

TEST(DeviceModifierEdits, EnableWithATemplateIdListsNoTemplates)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    world.modifier()->enablePersonality({}, "blk[0]", "Block 0", "bitag-1.0");
    // With a template id given, the modifier goes straight to the update and never lists
    // templates.
    EXPECT_EQ(world.proxy().calls("getAvailableTemplates"), 0);
    EXPECT_EQ(world.proxy().calls("updatePersonality"), 1);
}

// An enable that does not happen leaves the stack alone and tells the views
// that the location is as it was.
TEST(DeviceModifierEdits, EnableWithoutTemplateOrChoiceEmitsTheLocationOnly)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    SignalLog log(world.modifier());
    bool called = false;

    // nowhere[0] offers no templates, so an enable without an id shows an error and stops. It
    // still emits the location signal, so views can return to the location's real state.
    world.modifier()->enablePersonality([&called] { called = true; }, "nowhere[0]", "Nowhere", "");
    EXPECT_EQ(world.trace, QStringList{ "showError(Error enabling 'Nowhere'.|No personality "
                                        "templates available.)" });
    EXPECT_EQ(log.take(), QStringList{ "location:nowhere[0]" });

    world.trace.clear();
    // blk[0] offers two templates but no answer is queued, so the question is asked and left
    // unanswered. The enable is then dropped in the same way as above.
    world.modifier()->enablePersonality([&called] { called = true; }, "blk[0]", "Block 0", "");
    EXPECT_EQ(world.trace, QStringList{ choiceQuestion });
    EXPECT_EQ(log.take(), QStringList{ "location:blk[0]" });

    // Neither attempt reached the backend or the stack, and the callback is not called for an edit
    // that did not happen.
    EXPECT_EQ(world.stack().count(), 0);
    EXPECT_FALSE(called);
    EXPECT_EQ(world.proxy().calls("updatePersonality"), 0);
    EXPECT_EQ(world.proxy().calls("removePersonality"), 0);
}

// A single template is taken without asking.
TEST(DeviceModifierEdits, EnableWithOneTemplateAsksNothing)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    // The disable empties the aux location first, so the following enable has something to do.
    world.modifier()->disablePersonality({}, "blk[0].aux[0]", "Aux");
    world.trace.clear();
    world.modifier()->enablePersonality({}, "blk[0].aux[0]", "Aux", "");
    EXPECT_TRUE(world.trace.isEmpty()) << world.trace.join('\n').toStdString();
    // The template that the modifier picked by itself, since only one fits here.
    EXPECT_EQ(world.proxy().lastUpdate.templateId, "bitag-1.0");
    EXPECT_TRUE(world.modifier()->hasPersonality("blk[0].aux[0]"));
}

TEST(DeviceModifierEdits, FailedEditShowsItsErrorAndStaysOnTheStack)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    SignalLog log(world.modifier());
    // The backend rejects the unknown template. The trace records showError with the title before
    // "|" and the backend's detail after it.
    world.modifier()->enablePersonality({}, "blk[0]", "Block 0", "nosuch-9.9");
    ASSERT_EQ(world.trace.size(), 1);
    EXPECT_TRUE(world.trace.at(0).startsWith("showError(Error updating personality.\nBlock 0|"))
        << world.trace.at(0).toStdString();
    EXPECT_FALSE(world.trace.at(0).endsWith("|)")) << "the backend's message is shown";
    EXPECT_EQ(log.take(), QStringList{ "location:blk[0]" });
    // The failed edit is still pushed, so the stack holds one command even though the backend
    // refused it.
    EXPECT_EQ(world.stack().count(), 1);

    // A Thrift exception on the edit is shown the same way, with its text.
    world.trace.clear();
    // throwOn makes the proxy raise a Thrift exception with this text on the named call.
    world.proxy().throwOn("updatePersonality", "pipe closed");
    world.modifier()->enablePersonality({}, "blk[0]", "Block 0", "bitag-1.0");
    EXPECT_EQ(world.trace, QStringList{ "showError(Error updating personality.\nBlock 0|pipe closed)" });
}

// A personality that appears or vanishes elsewhere during an edit is named too.
TEST(DeviceModifierEdits, ApplyPersonalityStateNamesLocationsThatChangedElsewhere)
{
    // Each update also removes the personality at peri[0]. This makes a change appear at a
    // location the edit never named.
    struct Spreading : kvtest::KvProxyBackend
    {
        using kvtest::KvProxyBackend::KvProxyBackend;
        void updatePersonality(ipc::KvPersonalityResult &r, const std::string &location,
                               const std::string &core, const std::string &lock,
                               const std::string &templateId,
                               const std::map<std::string, std::string> &values,
                               const std::string &deviceId) override
        {
            KvProxyBackend::updatePersonality(r, location, core, lock, templateId, values, deviceId);
            ipc::KvErr removed;
            // The removal's result is ignored; only its effect on the design matters here.
            removePersonality(removed, "peri[0]", deviceId);
        }
    };
    Spreading *inner = nullptr;
    kvtest::KvModifierWorld world(kvtest::innerServerMaker(&inner));
    ASSERT_TRUE(world.opened);
    // Called directly, without the undo stack. The change set names blk[0] and also peri[0].
    // peri[0] is found because the modifier compares the personality locations before and after
    // the update; LocationReadsThatThrowCountAsEmpty shows the two reads.
    const orvo::config_toolkit::KvDeviceChangeSet changes =
        world.modifier()->applyPersonalityState("blk[0]", "Block 0", { "bitag-1.0", "", "", {} });
    EXPECT_EQ(changes.locations, (std::set<QString>{ "blk[0]", "peri[0]" }));
    EXPECT_TRUE(changes.paramIds.empty());
    // The change set also carries the id of the device it applies to.
    EXPECT_EQ(changes.deviceId, kvtest::KvModifierWorld::deviceId);
}

// The callback runs first, then the edit under the wait cursor, which is
// gone again once the step is done.
TEST(DeviceModifierEdits, StepsRunTheEditUnderTheWaitCursorAfterTheCallback)
{
    // Records, for each backend edit, whether an override cursor is active. The update also checks
    // that the cursor is the wait cursor.
    struct CursorWatch : kvtest::KvProxyBackend
    {
        using kvtest::KvProxyBackend::KvProxyBackend;
        void updatePersonality(ipc::KvPersonalityResult &r, const std::string &location,
                               const std::string &core, const std::string &lock,
                               const std::string &templateId,
                               const std::map<std::string, std::string> &values,
                               const std::string &deviceId) override
        {
            busy << (QGuiApplication::overrideCursor()
                     && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
            KvProxyBackend::updatePersonality(r, location, core, lock, templateId, values, deviceId);
        }
        void removePersonality(ipc::KvErr &r, const std::string &location,
                               const std::string &deviceId) override
        {
            busy << (QGuiApplication::overrideCursor() != nullptr);
            KvProxyBackend::removePersonality(r, location, deviceId);
        }
        QList<bool> busy;
    };
    CursorWatch *inner = nullptr;
    kvtest::KvModifierWorld world(kvtest::innerServerMaker(&inner));
    ASSERT_TRUE(world.opened);
    QList<bool> busyInCallback;
    // An enable, its undo (a removal) and its redo (an update) give three backend edits and three
    // callback runs.
    world.modifier()->enablePersonality(
        [&busyInCallback] { busyInCallback << (QGuiApplication::overrideCursor() != nullptr); },
        "blk[0]", "Block 0", "bitag-1.0");
    world.stack().undo();
    world.stack().redo();
    // The callback never sees an override cursor, so it runs before the cursor is set. Each
    // backend edit does see the cursor.
    EXPECT_EQ(busyInCallback, (QList<bool>{ false, false, false }));
    EXPECT_EQ(inner->busy, (QList<bool>{ true, true, true }));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Parameter lists compare field by field; a NaN bound never compares equal
// and an optional field counts only when set in both.
TEST(DeviceModifierEdits, ResetComparesParameterRecordsFieldByField)
{
    using orvo::config_toolkit::KvResetUndoCommand;
    // A parameter with a full range set through __set_range, which in Thrift also sets the range's
    // isset flag.
    ipc::KvParam param;
    param.id = "gain";
    param.value = "2";
    ipc::KvParamRange range;
    range.minimum = 0;
    range.maximum = 10;
    range.increment = 1;
    param.__set_range(range);
    const std::vector<ipc::KvParam> saved{ param };
    EXPECT_TRUE(KvResetUndoCommand::sameParameters(saved, saved));
    // Lists of different lengths are never the same.
    EXPECT_FALSE(KvResetUndoCommand::sameParameters(saved, {}));

    std::vector<ipc::KvParam> other = saved;
    // NaN is unequal to itself, so this list is not the same as itself.
    other[0].range.maximum = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(KvResetUndoCommand::sameParameters(other, other));
    other = saved;
    // The range values are identical, but the flag differs: set in one list and unset in the other
    // counts as a difference.
    other[0].__isset.range = false;
    EXPECT_FALSE(KvResetUndoCommand::sameParameters(saved, other));
    other = saved;
    // Setting linkText to an empty string still differs from leaving it unset.
    other[0].__set_linkText("");
    EXPECT_FALSE(KvResetUndoCommand::sameParameters(saved, other));
    other = saved;
    ipc::KvParamChoice choice;
    choice.id = "a";
    other[0].choices = { choice };
    std::vector<ipc::KvParam> guided = other;
    // The difference sits on a nested choice. The comparison goes into the choices, and the same
    // guidance on both sides compares equal.
    guided[0].choices[0].__set_guidance(ipc::KvParamChoiceGuidance::PREFERRED);
    EXPECT_FALSE(KvResetUndoCommand::sameParameters(other, guided));
    EXPECT_TRUE(KvResetUndoCommand::sameParameters(guided, guided));
}

// --- Drag data ----------------------------------------------------------------------

ipc::KvPersonalityResult cannedPersonality()
{
    // A successful result with owning core cm0 and lock reason held. It has one editable
    // parameter, whose non-ASCII value checks that text survives the round trip, and one
    // non-editable parameter.
    ipc::KvPersonalityResult result;
    result.error.success = true;
    // __set_personality marks the optional personality field as set as well as filling it.
    result.__set_personality(ipc::KvPersonality());
    result.personality.owningCore = "cm0";
    result.personality.lockReason = "held";
    result.personality.templateData.id = "bitag-1.0";
    ipc::KvParam shown;
    shown.id = "label";
    shown.value = "Grüße";
    shown.editable = true;
    ipc::KvParam fixed;
    fixed.id = "fixed";
    fixed.value = "7";
    fixed.editable = false;
    result.personality.parameters = { shown, fixed };
    return result;
}

TEST(DeviceModifierDrag, RoundTripCarriesTemplateCoreAndEditableValues)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    // servePersonality makes the proxy answer blk[0] with this result instead of the design's own.
    world.proxy().servePersonality("blk[0]", cannedPersonality());
    std::unique_ptr<QMimeData> data(world.modifier()->mimeData("blk[0]"));
    EXPECT_EQ(data->formats(), QStringList{ prefix + "bitag-1.0" });
    EXPECT_EQ(KvDesignFileDeviceModifier::templateIdFromMime(data.get()), "bitag-1.0");
    // The drag data itself carries no lock reason.
    EXPECT_EQ(st(KvDesignFileDeviceModifier::personalityStateFromMime(data.get())),
              st({ "bitag-1.0", "cm0", "", { { "label", "Grüße" } } }));

    // Only editable parameters travel: with none, the map holds the core alone.
    ipc::KvPersonalityResult bare = cannedPersonality();
    // Keeps only the label parameter and makes it non-editable, so no parameter qualifies.
    bare.personality.parameters.resize(1);
    bare.personality.parameters[0].editable = false;
    world.proxy().servePersonality("blk[0]", bare);
    data.reset(world.modifier()->mimeData("blk[0]"));
    // Reads the raw payload under the personality's own format, with the same fixed stream version
    // used when writing.
    QDataStream stream(data->data(prefix + "bitag-1.0"));
    stream.setVersion(QDataStream::Qt_5_15);
    QMap<QString, QVariant> map;
    stream >> map;
    // The owning core sits in the same map as the parameter values, under the key "<owning_core>".
    EXPECT_EQ(map, (QMap<QString, QVariant>{ { "<owning_core>", QString("cm0") } }));
}

// An editor that commits its value when it loses the focus has committed it
// before the personality is read for the drag; it has the focus again after.
TEST(DeviceModifierDrag, FocusedEditorLosesAndRegainsTheFocusBeforeTheRead)
{
    struct FocusLog : QObject
    {
        // Counts FocusOut events and returns false, so the editor still receives every event.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::FocusOut)
                ++focusOuts;
            return false;
        }
        int focusOuts = 0;
    };
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    QLineEdit editor;
    // A real, active window is needed before setFocus makes the editor the focus widget.
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &editor);
    FocusLog log;
    editor.installEventFilter(&log);
    // Reading an occupied location takes the focus from the editor exactly once and then gives it
    // back.
    std::unique_ptr<QMimeData> data(world.modifier()->mimeData("ovak[0]"));
    EXPECT_EQ(log.focusOuts, 1);
    EXPECT_EQ(QApplication::focusWidget(), &editor);
    EXPECT_EQ(data->formats(), QStringList{ prefix + "bitag-1.0" });

    // No personality, no focus change.
    data.reset(world.modifier()->mimeData("blk[0]"));
    // For an empty location, the focus is never taken.
    EXPECT_EQ(log.focusOuts, 1);
}

TEST(DeviceModifierDrag, EmptyLocationDragsTheBarePrefixAndDecodesToTheEmptyState)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    std::unique_ptr<QMimeData> data(world.modifier()->mimeData("blk[0]"));
    // An empty location drags the bare prefix, and its state decodes to the empty state.
    EXPECT_EQ(data->formats(), QStringList{ prefix });
    EXPECT_EQ(st(KvDesignFileDeviceModifier::personalityStateFromMime(data.get())), st({}));
    // The bare prefix names no template, so it cannot be dropped onto blk[0].
    EXPECT_FALSE(world.modifier()->canDropMimeData(data.get(), "blk[0]"));

    // Dropped, it removes the target's personality.
    world.modifier()->dropMimeData({}, "Cleared", "blk[0].aux[0]", "Aux", data.get());
    EXPECT_EQ(world.stack().count(), 1);
    EXPECT_FALSE(world.modifier()->hasPersonality("blk[0].aux[0]"));
}

// Writes with version Qt_5_15, the version the modifier reads with, so the bytes are read exactly
// as the modifier would see them.
QByteArray streamed(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    write(stream);
    return bytes;
}

// Returns a new QMimeData that the caller owns; every caller wraps it in a unique_ptr.
QMimeData *mimeWith(const QString &format, const QByteArray &bytes)
{
    auto *data = new QMimeData;
    data->setData(format, bytes);
    return data;
}

// The prefix is found whatever its letter case; the values are then read
// under the prefix as written here, so a differently cased format carries
// the template alone.
TEST(DeviceModifierDrag, PrefixIsRecognisedInAnyCase)
{
    const QByteArray values = streamed([](QDataStream &s) {
        s << QMap<QString, QVariant>{ { "label", QString("x") } };
    });
    std::unique_ptr<QMimeData> upper(
        mimeWith("APPLICATION/OrvoSuite-Personality;ID=bitag-1.0", values));
    EXPECT_EQ(KvDesignFileDeviceModifier::templateIdFromMime(upper.get()), "bitag-1.0");
    EXPECT_EQ(st(KvDesignFileDeviceModifier::personalityStateFromMime(upper.get())),
              st({ "bitag-1.0", "", "", {} }));

    // The last matching format wins; others are ignored.
    std::unique_ptr<QMimeData> several(mimeWith("text/plain", "hello"));
    // Formats are added after "text/plain". The two personality formats come last, and the later
    // one, bitag-1.0, is the one read.
    several->setData(prefix + "first-1.0", values);
    several->setData(prefix + "bitag-1.0", values);
    EXPECT_EQ(KvDesignFileDeviceModifier::templateIdFromMime(several.get()), "bitag-1.0");
    EXPECT_EQ(st(KvDesignFileDeviceModifier::personalityStateFromMime(several.get())),
              st({ "bitag-1.0", "", "", { { "label", "x" } } }));

    // Every occurrence of the prefix is removed from the id.
    std::unique_ptr<QMimeData> doubled(mimeWith(prefix + "a" + prefix.toUpper() + "b", values));
    EXPECT_EQ(KvDesignFileDeviceModifier::templateIdFromMime(doubled.get()), "ab");

    std::unique_ptr<QMimeData> foreign(mimeWith("text/plain", values));
    // A well-formed payload under a foreign format gives no template id.
    EXPECT_EQ(KvDesignFileDeviceModifier::templateIdFromMime(foreign.get()), "");
}

// Drag data from another application that does not read as text values
// under the fixed stream version is refused: it cannot be dropped and a drop
// of it does nothing.
struct RefusedMime
{
    const char *name;
    QByteArray bytes;
    // When empty, the test uses prefix + "bitag-1.0", so the payload alone decides the refusal.
    QString format;
};

void PrintTo(const RefusedMime &row, std::ostream *os)
{
    *os << row.name;
}

class DeviceModifierRefusedDrag : public testing::TestWithParam<RefusedMime>
{
};

TEST_P(DeviceModifierRefusedDrag, CannotBeDroppedAndDropsNothing)
{
    const RefusedMime &row = GetParam();
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    std::unique_ptr<QMimeData> data(
        mimeWith(row.format.isEmpty() ? prefix + "bitag-1.0" : row.format, row.bytes));
    // A malformed payload is refused by the format check, by the drop check and by the decoder,
    // which gives the empty state.
    EXPECT_FALSE(KvDesignFileDeviceModifier::isWellFormedMime(data.get()));
    EXPECT_FALSE(world.modifier()->canDropMimeData(data.get(), "blk[0]"));
    EXPECT_EQ(st(KvDesignFileDeviceModifier::personalityStateFromMime(data.get())), st({}));
    // Counts are reset so that the drop below is shown to make no backend call at all, not even a
    // read.
    world.proxy().resetCounts();
    world.modifier()->dropMimeData({}, "Dropped", "blk[0].aux[0]", "Aux", data.get());
    EXPECT_EQ(world.stack().count(), 0);
    EXPECT_EQ(world.proxy().totalCalls(), 0);
    // In contrast to a well-formed empty state, which removes the target's personality, refused
    // data leaves the aux personality in place.
    EXPECT_TRUE(world.modifier()->hasPersonality("blk[0].aux[0]"));
}

// A map entry count with no entries after it.
QByteArray countOnly(quint32 count)
{
    return streamed([count](QDataStream &s) { s << count; });
}

// One entry: the key "label" followed by the QVariant. Streaming the QVariant writes its type id
// and then its value.
QByteArray oneEntry(const QVariant &value)
{
    return streamed([&value](QDataStream &s) {
        s << quint32(1) << QString("label") << value;
    });
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, DeviceModifierRefusedDrag,
    testing::Values(
        RefusedMime{ "CountIntMax", countOnly(2147483647u), {} },
        RefusedMime{ "CountMinusOne", countOnly(quint32(-1)), {} },
        RefusedMime{ "CountPastTheBound", countOnly(4097), {} },
        RefusedMime{ "CountWithoutEntries", countOnly(3), {} },
        RefusedMime{ "ShortCount", QByteArray("\x00\x01", 2), {} },
        RefusedMime{ "KeyWithoutValue",
                     streamed([](QDataStream &s) { s << quint32(1) << QString("label"); }), {} },
        RefusedMime{ "KeyLongerThanTheData",
                     streamed([](QDataStream &s) { s << quint32(1) << quint32(0x7ffffff0); }), {} },
        RefusedMime{ "IntegerValue", oneEntry(QVariant(42)), {} },
        RefusedMime{ "ByteArrayValue", oneEntry(QVariant(QByteArray("raw"))), {} },
        RefusedMime{ "StringListValue", oneEntry(QVariant(QStringList{ "a", "b" })), {} },
        RefusedMime{ "InvalidValue", oneEntry(QVariant()), {} },
        RefusedMime{ "ImageTypeValue",
                     streamed([](QDataStream &s) {
                         // Written by hand: the type id of QImage and the null flag that a
                         // QVariant stream writes, followed by 64 'x' bytes that are not an image.
                         s << quint32(1) << QString("label") << quint32(QMetaType::QImage)
                           << qint8(0) << QByteArray(64, 'x');
                     }),
                     {} },
        RefusedMime{ "OverTheSizeBound",
                     QByteArray(KvDesignFileDeviceModifier::maxMimeBytes + 1, '\0'), {} },
        RefusedMime{ "NoPersonalityFormat", oneEntry(QVariant(QString("x"))),
                     QStringLiteral("text/plain") }),
    [](const testing::TestParamInfo<RefusedMime> &info) { return std::string(info.param.name); });

// Well-formed data passes the same checks: it is accepted where its template fits.
TEST(DeviceModifierDrag, WellFormedDataIsAcceptedWhereItsTemplateFits)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    // oneEntry of a QString gives a single string value, so this passes every check that the
    // refusals above fail.
    std::unique_ptr<QMimeData> data(mimeWith(prefix + "bitag-1.0", oneEntry(QString("x"))));
    EXPECT_TRUE(KvDesignFileDeviceModifier::isWellFormedMime(data.get()));
    EXPECT_TRUE(world.modifier()->canDropMimeData(data.get(), "blk[0]"));
    // The same data is refused at peri[0] and at nowhere[0]. The template is also checked against
    // the target: bitag-2.0 and the bare prefix are refused at blk[0].
    EXPECT_FALSE(world.modifier()->canDropMimeData(data.get(), "peri[0]"));
    EXPECT_FALSE(world.modifier()->canDropMimeData(data.get(), "nowhere[0]"));
    std::unique_ptr<QMimeData> other(mimeWith(prefix + "bitag-2.0", oneEntry(QString("x"))));
    EXPECT_FALSE(world.modifier()->canDropMimeData(other.get(), "blk[0]"));
    std::unique_ptr<QMimeData> bare(mimeWith(prefix, oneEntry(QString("x"))));
    EXPECT_FALSE(world.modifier()->canDropMimeData(bare.get(), "blk[0]"));
    // A repeated key keeps the value read last, as the stream's own map reader does.
    std::unique_ptr<QMimeData> repeated(mimeWith(prefix + "bitag-1.0", streamed([](QDataStream &s) {
        // A count of 2 with the key "label" given twice. The decoded map keeps "two".
        s << quint32(2) << QString("label") << QVariant(QString("one")) << QString("label")
          << QVariant(QString("two"));
    })));
    EXPECT_EQ(KvDesignFileDeviceModifier::personalityStateFromMime(repeated.get()).paramValues,
              (std::map<std::string, std::string>{ { "label", "two" } }));
}

// --- Template choices and the placement cache ----------------------------------------

ipc::KvPersonalityTemplate offered(const char *id, const char *name, const char *version)
{
    // A template record with only id, display name and version filled in.
    ipc::KvPersonalityTemplate t;
    t.id = id;
    t.displayName = name;
    t.version = version;
    return t;
}

// Each choice must be visible and carry no guidance. It is returned as "id displayName", and the
// tests show display names such as "ADC-1.10".
QStringList choiceTexts(const std::vector<ipc::KvParamChoice> &choices)
{
    QStringList texts;
    for (const ipc::KvParamChoice &choice : choices) {
        EXPECT_TRUE(choice.visible);
        EXPECT_FALSE(choice.__isset.guidance);
        texts << QString::fromStdString(choice.id + " " + choice.displayName);
    }
    return texts;
}

// The saved member is default-constructed before the constructor body runs. It therefore holds the
// previous default locale, which the destructor restores.
class ScopedDefaultLocale
{
public:
    explicit ScopedDefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(saved); }

private:
    QLocale saved;
};

TEST(DeviceModifierTemplates, VersionsSortNumericallyAndTheNewestOfANameIsOffered)
{
    // A fixed locale keeps the collator's order the same on every machine.
    ScopedDefaultLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    // There are three names here. ADC has versions 1.9 and 1.10 (twice, as adc-1.10 and
    // adcx-1.10); Beta and alpha have one version each.
    world.proxy().serveTemplates(
        "adc[0]", { offered("adc-1.9", "ADC", "1.9"), offered("beta-2.0", "Beta", "2.0"),
                    offered("adc-1.10", "ADC", "1.10"), offered("adcx-1.10", "ADC", "1.10"),
                    offered("alpha-1.0", "alpha", "1.0") });
    // The collator orders names (alpha before Beta), then versions newest first.
    EXPECT_EQ(choiceTexts(world.modifier()->templateChoices("adc[0]")),
              (QStringList{ "adc-1.10 ADC-1.10", "adcx-1.10 ADC-1.10", "adc-1.9 ADC-1.9",
                            "alpha-1.0 alpha-1.0", "beta-2.0 Beta-2.0" }));
    // One per name, the first of equal versions, in the byte order of the names.
    EXPECT_EQ(choiceTexts(world.modifier()->latestTemplateChoices("adc[0]")),
              (QStringList{ "adc-1.10 ADC-1.10", "beta-2.0 Beta-2.0", "alpha-1.0 alpha-1.0" }));
}

TEST(DeviceModifierTemplates, PlacementCacheAsksTheBackendOncePerLocation)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    KvDesignFileDeviceModifier *modifier = world.modifier();
    kvtest::KvProxyBackend &proxy = world.proxy();
    // Each location is asked about once. The repeated question is answered from the cache, so two
    // locations give two calls.
    EXPECT_TRUE(modifier->canAcceptPersonality("blk[0]"));
    EXPECT_TRUE(modifier->canAcceptPersonality("blk[0]"));
    EXPECT_FALSE(modifier->canAcceptPersonality("nowhere[0]"));
    EXPECT_FALSE(modifier->canAcceptPersonality("nowhere[0]"));
    EXPECT_EQ(proxy.calls("getAvailableTemplates"), 2);

    // A cached yes still fetches the templates for the drop check itself.
    std::unique_ptr<QMimeData> data(modifier->mimeData("ovak[0]"));
    proxy.resetCounts();
    // Each drop check on a location cached as yes fetches the templates again to match them
    // against the dragged template: two checks, two calls.
    EXPECT_TRUE(modifier->canDropMimeData(data.get(), "blk[0]"));
    EXPECT_TRUE(modifier->canDropMimeData(data.get(), "blk[0]"));
    EXPECT_EQ(proxy.calls("getAvailableTemplates"), 2);
    // A cached no asks nothing.
    EXPECT_FALSE(modifier->canDropMimeData(data.get(), "nowhere[0]"));
    EXPECT_EQ(proxy.calls("getAvailableTemplates"), 2);

    // The cache is never refreshed by itself, only emptied.
    proxy.serveTemplates("nowhere[0]", { offered("bitag-1.0", "Tag", "1.0") });
    EXPECT_FALSE(modifier->canAcceptPersonality("nowhere[0]"));
    modifier->clearPlacementCache();
    proxy.resetCounts();
    EXPECT_TRUE(modifier->canAcceptPersonality("nowhere[0]"));
    EXPECT_TRUE(modifier->canAcceptPersonality("blk[0]"));
    // After clearing, each location is fetched again, once each.
    EXPECT_EQ(proxy.calls("getAvailableTemplates"), 2);
}

TEST(DeviceModifierTemplates, WithoutAnOpenDesignNothingIsAcceptedOrCached)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    kvtest::KvScriptedPrompts *prompts = new kvtest::KvScriptedPrompts(nullptr);
    // A manager with no design open. The modifier below is built on it directly, with only the
    // device id set.
    kvtest::KvModifierTestManager closed(world.dir.filePath("sdk"), prompts);
    ipc::KvDcDevice device;
    device.id = kvtest::KvModifierWorld::deviceId;
    KvDesignFileDeviceModifier modifier(&closed, device);
    // No backend at all: answering without one shows that none was asked.
    EXPECT_FALSE(modifier.canAcceptPersonality("blk[0]"));
    EXPECT_TRUE(modifier.locations().empty());
    EXPECT_TRUE(modifier.aliases("ovak[0]").isEmpty());
    EXPECT_TRUE(modifier.codePreview("ovak[0]").isEmpty());
    EXPECT_TRUE(modifier.defaultName("ovak[0]").isEmpty());
    EXPECT_TRUE(modifier.schematicJson(0).isEmpty());
    EXPECT_TRUE(modifier.schematicStylesJson(0).isEmpty());
    EXPECT_TRUE(modifier.locationItems(true, false, "ovak[0]").empty());
    EXPECT_TRUE(modifier.locationInfo("ovak[0]").id.empty());
}

// --- Thrift exceptions ---------------------------------------------------------------

struct ThrowingRead
{
    // The proxy call to make throw. It also gives the test its name.
    const char *operation;
    // Runs the read; true when its result is the empty one.
    std::function<bool(KvDesignFileDeviceModifier &)> readEmpty;
};

void PrintTo(const ThrowingRead &row, std::ostream *os)
{
    *os << row.operation;
}

class DeviceModifierThrift : public testing::TestWithParam<ThrowingRead>
{
};

TEST_P(DeviceModifierThrift, ReadShowsTheTextOnceAndAnswersEmpty)
{
    const ThrowingRead &row = GetParam();
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    // Each read below reaches the backend through exactly one call named by the row.
    world.proxy().throwOn(row.operation, "backend went away");
    EXPECT_TRUE(row.readEmpty(*world.modifier()));
    // The exception text is shown once, as the title with an empty detail. calls == 1 shows the
    // read is not retried.
    EXPECT_EQ(world.trace, QStringList{ "showError(backend went away|)" });
    EXPECT_EQ(world.proxy().calls(row.operation), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, DeviceModifierThrift,
    testing::Values(
        ThrowingRead{ "getPersonality",
                      [](KvDesignFileDeviceModifier &m) {
                          // The error result has success false, no personality set, an empty
                          // message and type UNSPECIFIED.
                          const ipc::KvPersonalityResult r = m.personality("ovak[0]");
                          return !r.error.success && !r.__isset.personality
                              && r.error.message.empty()
                              && r.error.type == ipc::KvErrType::UNSPECIFIED;
                      } },
        ThrowingRead{ "getPersonalityInfo",
                      [](KvDesignFileDeviceModifier &m) { return !m.hasPersonality("ovak[0]"); } },
        ThrowingRead{ "getAvailableTemplates",
                      [](KvDesignFileDeviceModifier &m) {
                          return m.availableTemplates("blk[0]").empty();
                      } },
        ThrowingRead{ "getPersonalityLocations",
                      [](KvDesignFileDeviceModifier &m) { return m.personalityLocations().empty(); } },
        ThrowingRead{ "getLocations",
                      [](KvDesignFileDeviceModifier &m) { return m.locations().empty(); } },
        ThrowingRead{ "getAliases",
                      [](KvDesignFileDeviceModifier &m) { return m.aliases("ovak[0]").isEmpty(); } },
        ThrowingRead{ "getCodePreview",
                      [](KvDesignFileDeviceModifier &m) {
                          return m.codePreview("ovak[0]").isEmpty();
                      } },
        ThrowingRead{ "getDefaultName",
                      [](KvDesignFileDeviceModifier &m) {
                          return m.defaultName("ovak[0]").isEmpty();
                      } },
        ThrowingRead{ "getSchematicJson",
                      [](KvDesignFileDeviceModifier &m) { return m.schematicJson(1).isEmpty(); } },
        ThrowingRead{ "getSchematicStylesJson",
                      [](KvDesignFileDeviceModifier &m) {
                          return m.schematicStylesJson(1).isEmpty();
                      } },
        ThrowingRead{ "getSchematicView",
                      [](KvDesignFileDeviceModifier &m) { return m.schematicView(1).empty(); } },
        ThrowingRead{ "getLocationItems",
                      [](KvDesignFileDeviceModifier &m) {
                          return m.locationItems(true, true, "ovak[0]").empty();
                      } },
        ThrowingRead{ "getResourceCategories",
                      [](KvDesignFileDeviceModifier &m) { return m.resourceCategories().empty(); } }),
    [](const testing::TestParamInfo<ThrowingRead> &info) {
        return std::string(info.param.operation);
    });

TEST(DeviceModifierThriftEdits, RouteUpdateTurnsTheExceptionIntoItsResult)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    world.proxy().throwOn("updateRoute", "backend went away");
    ipc::KvRouteUpdate update;
    update.id = "x";
    // Unlike the reads, a route update turns the exception into a failed KvErr that carries its
    // text and shows nothing.
    const ipc::KvErr result = world.modifier()->applyRouteUpdate(update);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, "backend went away");
    EXPECT_TRUE(world.trace.isEmpty());
}

// The reads of an edit that throw count as empty answers: the edit goes on.
TEST(DeviceModifierThriftEdits, LocationReadsThatThrowCountAsEmpty)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    // The locations are read before and after the edit; each throw is shown, and each read counts
    // as an empty set.
    world.proxy().throwOn("getPersonalityLocations", "gone");
    const orvo::config_toolkit::KvDeviceChangeSet changes =
        world.modifier()->applyPersonalityState("blk[0]", "Block 0", { "bitag-1.0", "", "", {} });
    // With both reads empty, only the edited location is named, yet the update itself went
    // through.
    EXPECT_EQ(changes.locations, std::set<QString>{ "blk[0]" });
    EXPECT_EQ(world.trace, (QStringList{ "showError(gone|)", "showError(gone|)" }));
    // Throwing is stopped so that hasPersonality can read the result of the edit.
    world.proxy().stopThrowingAll();
    EXPECT_TRUE(world.modifier()->hasPersonality("blk[0]"));
}

// --- Other reads -------------------------------------------------------------------

TEST(DeviceModifierReads, LocationInfoSearchesBreadthFirst)
{
    kvtest::KvModifierWorld world;
    ASSERT_TRUE(world.opened);
    const std::vector<ipc::KvLocationInfo> trees = world.modifier()->locations();
    ASSERT_FALSE(trees.empty());
    // The location is nested under blk[0], so the search has to descend into the trees returned by
    // locations().
    const ipc::KvLocationInfo found = world.modifier()->locationInfo("blk[0].aux[0]");
    EXPECT_EQ(found.id, "blk[0].aux[0]");
    // An unknown location gives a default-constructed KvLocationInfo.
    EXPECT_EQ(world.modifier()->locationInfo("nowhere[0]"), ipc::KvLocationInfo());
    EXPECT_TRUE(world.modifier()->hasPersonality("ovak[0]"));
    EXPECT_FALSE(world.modifier()->hasPersonality("blk[0]"));
    world.proxy().resetCounts();
    // An empty location is answered without any backend call.
    EXPECT_FALSE(world.modifier()->hasPersonality(""));
    EXPECT_EQ(world.proxy().totalCalls(), 0);
    // The aliases come back in the backend's order, not sorted.
    EXPECT_EQ(world.modifier()->aliases("ovak[0]"), (QStringList{ "tagA", "first" }));
    EXPECT_EQ(world.modifier()->personalityLocations(),
              (std::set<std::string>{ "blk[0].aux[0]", "blk[0].sub[0]", "ovak[0]", "peri[0]" }));
}

// The notices about the design as a whole come first, then those about this
// device as a whole, each in the design's order; notices about one of its
// locations or about another device are left out.
TEST(DeviceModifierReads, DeviceNoticesAreTheDesignsThenTheDevicesOwn)
{
    struct CannedNotices : kvtest::KvProxyBackend
    {
        using kvtest::KvProxyBackend::KvProxyBackend;
        void getNotices(std::vector<ipc::KvNotice> &r) override
        {
            // ownerPath holds the kind, then the device, then the location. The device entries
            // that name "SYN5-CAT[0]" are the ones kept, which makes that id this world's device.
            r.clear();
            const auto add = [&r](std::vector<std::string> path, const char *message) {
                ipc::KvNotice notice;
                notice.ownerPath = std::move(path);
                notice.severity = ipc::KvNoticeSeverity::WARNING;
                notice.message = message;
                r.push_back(notice);
            };
            add({ "device", "SYN5-CAT[0]", "" }, "device one");
            add({ "design", "", "" }, "design one");
            add({ "location", "SYN5-CAT[0]", "ovak[0]" }, "at ovak");
            add({ "device", "OTHER[0]", "" }, "other device");
            add({ "design", "", "" }, "design two");
            add({ "device", "SYN5-CAT[0]", "" }, "device two");
        }
    };
    CannedNotices *inner = nullptr;
    kvtest::KvModifierWorld world(kvtest::innerServerMaker(&inner));
    ASSERT_TRUE(world.opened);
    QStringList messages;
    for (const orvo::config_toolkit::KvNotice &notice : world.modifier()->deviceNotices())
        messages << notice.message;
    // "at ovak" is dropped because it names a location, and "other device" because it names
    // another device.
    EXPECT_EQ(messages, (QStringList{ "design one", "design two", "device one", "device two" }));
}

} // namespace personalities_test
