/*
 * Checks the four configuration tables and the position read-out group against fixed expectations.
 * It covers their names, group layouts and Qt parent ownership, what update() does to visibility
 * and editability, and that copyFrom() from a freshly built table restores defaults without
 * signals. The helpers in the anonymous namespace compare layouts, count visible rows, snapshot
 * each property's visible and editable flags, and move every property off its current value so a
 * later copy can be seen to undo it. Tests that call update() build a KvConfiguration(2, 0) and
 * take the tables from it, because update() is handed that configuration and reads sibling tables
 * through it.
 */
#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/properties/KvPositionProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/properties/KvTunerProperties.h"
#include "palpix/common/KvPropertyGroup.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace orvo::palpix;
using common::KvProperties;
using common::KvProperty;
using common::KvPropertyGroup;

namespace {

using Layout = std::vector<std::pair<const char *, int>>;

// Compares a table's names, its total property count and each group's title and size in order, and
// requires every group to carry the table's element name. The group count is asserted rather than
// expected so the loop never indexes past the expected list.
void expectLayout(const KvBaseProperties &table, const char *element, const char *display,
                  int count, const Layout &groups)
{
    EXPECT_EQ(table.elementName(), QString::fromLatin1(element));
    EXPECT_EQ(table.displayName(), QString::fromLatin1(display));
    EXPECT_EQ(table.properties().size(), count);
    ASSERT_EQ(table.groups().size(), int(groups.size()));
    for (int i = 0; i < table.groups().size(); ++i) {
        const KvPropertyGroup *group = table.groups()[i];
        EXPECT_EQ(group->displayName(), QString::fromLatin1(groups[i].first));
        // The group title is streamed with a size failure so the message names the group that is
        // off.
        EXPECT_EQ(group->properties().size(), groups[i].second) << groups[i].first;
        EXPECT_EQ(group->elementName(), table.elementName());
    }
}

// Counts only visible rows of a group; hidden rows still count in properties().size(), which is
// how the MFS test tells 7 rows from 5 visible.
int visibleCount(const KvPropertyGroup *group)
{
    int n = 0;
    for (KvProperty *p : group->properties())
        n += p->isVisible() ? 1 : 0;
    return n;
}

// One property's visible and editable flags, snapshotted so the flags before and after update()
// can be compared.
struct Flags
{
    bool visible;
    bool editable;
};

// Keeps the table's property order, so two snapshots compare position by position.
std::vector<Flags> flagsOf(const QVector<KvProperty *> &properties)
{
    std::vector<Flags> flags;
    for (KvProperty *p : properties)
        flags.push_back({ p->isVisible(), p->isEditable() });
    return flags;
}

// Lets EXPECT_EQ compare two vectors of Flags; std::vector's == finds this operator in the same
// namespace.
bool operator==(const Flags &a, const Flags &b)
{
    return a.visible == b.visible && a.editable == b.editable;
}

// Changes every property of a table away from its default.
void editAll(const KvProperties &table)
{
    for (KvProperty *p : table.properties()) {
        // Flipping between 1 and 2 changes every value from what it was: a property at 1 becomes 2
        // and any other becomes 1. The read-only text is set too, so a copy must clear it as well.
        p->setIntValue(p->toInt() == 1 ? 2 : 1);
        p->setReadOnlyText(QStringLiteral("edited"));
    }
}

void expectAllDefaults(const KvProperties &table)
{
    // A property passes only if its value matches both the default and the stored project value
    // and no read-only text is left.
    for (KvProperty *p : table.properties()) {
        EXPECT_FALSE(p->differsFromDefault()) << qPrintable(p->name());
        EXPECT_FALSE(p->differsFromProject()) << qPrintable(p->name());
        EXPECT_TRUE(p->readOnlyText().isEmpty()) << qPrintable(p->name());
    }
}

} // namespace

// Group sizes need not add up to the table's count: the general groups hold 5 + 5 + 4 + 8 = 22 of
// its 23 properties, while SCV (2 + 11 + 4 + 7 = 24) and MCV (1 + 4 + 8 = 13) are fully grouped,
// and the tuner table has seven properties and no groups.
TEST(KvPropertyTables, Layouts)
{
    expectLayout(KvGeneralProperties(), "GeneralProperties", "General properties", 23,
                 { { "Regular widget raw count filter parameters", 5 },
                   { "Proximity widget raw count filter parameters", 5 },
                   { "Baseline IIR filter parameters", 4 },
                   { "Advanced parameters", 8 } });
    expectLayout(KvScvProperties(), "ScvProperties", "SCV parameters", 24,
                 { { "SCV hardware parameters", 2 },
                   { "SCV general parameters", 11 },
                   { "SCV shield parameters", 4 },
                   { "SCV advanced parameters", 7 } });
    expectLayout(KvMcvProperties(), "McvProperties", "MCV parameters", 13,
                 { { "MCV hardware parameters", 1 },
                   { "MCV general parameters", 4 },
                   { "MCV advanced parameters", 8 } });
    expectLayout(KvTunerProperties(), "TunerProperties", "Tuner Parameters", 7, {});
}

// A QPointer to one row turns null when the owner is deleted, showing that deleting the parent
// also destroys the table and the properties it holds.
TEST(KvPropertyTables, TablesDieWithTheirParent)
{
    auto *owner = new QObject;
    auto *scv = new KvScvProperties(owner);
    QPointer<KvProperty> row = scv->scvVref();
    EXPECT_EQ(scv->parent(), owner);
    delete owner;
    EXPECT_TRUE(row.isNull());
}

// Turning on the multi-frequency scan first gives update() something it could react to; neither
// the editor nor the tuner call may change any flag or emit propertyValueChanged.
TEST(KvGeneralProperties, UpdateChangesNothing)
{
    KvConfiguration configuration(2, 0);
    KvGeneralProperties *general = configuration.generalProperties();
    general->multiFreqScanEn()->setTypedValue(true);
    const auto before = flagsOf(general->properties());
    QSignalSpy spy(general, &KvProperties::propertyValueChanged);
    general->update(&configuration, true);
    general->update(&configuration, false);
    EXPECT_EQ(flagsOf(general->properties()), before);
    EXPECT_EQ(spy.count(), 0);
}

// A fresh SCV table starts in full auto-tune; "HW" keeps Tunevo on without full auto-tune, and
// "DISABLE" turns both off, its C text being the identifier checked last.
TEST(KvScvProperties, TuningModeQueries)
{
    KvScvProperties scv;
    EXPECT_TRUE(scv.isFullAutoTune());
    EXPECT_TRUE(scv.isTunevoEnabled());
    scv.scvAutotune()->setValue(QStringLiteral("HW"));
    EXPECT_FALSE(scv.isFullAutoTune());
    EXPECT_TRUE(scv.isTunevoEnabled());
    scv.scvAutotune()->setValue(QStringLiteral("DISABLE"));
    EXPECT_FALSE(scv.isFullAutoTune());
    EXPECT_FALSE(scv.isTunevoEnabled());
    EXPECT_EQ(scv.scvAutotune()->codeText(), QStringLiteral("KV_PALPIX_SCV_TV_DIS"));
}

// The multi-frequency divider offsets of both methods are shown only with
// the multi-frequency scan on; nothing else changes.
TEST(KvMfsOffsets, ShownOnlyWithMultiFrequencyScan)
{
    KvConfiguration configuration(2, 0);
    KvScvProperties *scv = configuration.scvProperties();
    KvMcvProperties *mcv = configuration.mcvProperties();
    // groups().last() is taken as the advanced group, relying on the group order checked in
    // Layouts.
    KvPropertyGroup *scvAdvanced = scv->groups().last();
    KvPropertyGroup *mcvAdvanced = mcv->groups().last();
    EXPECT_EQ(visibleCount(scvAdvanced), 7); // visible until the first update
    EXPECT_EQ(visibleCount(mcvAdvanced), 8);

    // The SCV table is updated in editor mode and the MCV table in tuner mode; with the scan off
    // both hide their two offsets, leaving 7 - 2 = 5 and 8 - 2 = 6 visible rows.
    scv->update(&configuration, false);
    mcv->update(&configuration, true);
    EXPECT_FALSE(scv->scvMfsDividerOffsetF1()->isVisible());
    EXPECT_FALSE(scv->scvMfsDividerOffsetF2()->isVisible());
    EXPECT_FALSE(mcv->mcvMfsDividerOffsetF1()->isVisible());
    EXPECT_FALSE(mcv->mcvMfsDividerOffsetF2()->isVisible());
    EXPECT_EQ(visibleCount(scvAdvanced), 5);
    EXPECT_EQ(visibleCount(mcvAdvanced), 6);
    // The two property lists are joined so one loop shows that hiding the offsets locks no
    // property of either table.
    for (KvProperty *p : scv->properties() + mcv->properties())
        EXPECT_TRUE(p->isEditable());

    // The scan is switched on in the general table only; the SCV and MCV tables see it through the
    // configuration passed to update().
    configuration.generalProperties()->multiFreqScanEn()->setValue(QStringLiteral("true"));
    scv->update(&configuration, false);
    mcv->update(&configuration, false);
    EXPECT_EQ(visibleCount(scvAdvanced), 7);
    EXPECT_EQ(visibleCount(mcvAdvanced), 8);
}

// The three listed choices only offer values: setValue("5") is accepted and stored as 5.
TEST(KvMcvProperties, MaxFingersChoicesDoNotLimitTheValue)
{
    KvMcvProperties mcv;
    const auto &items = mcv.mcvMaxFingers()->items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].code, QStringLiteral("1"));
    EXPECT_EQ(items[2].text, QStringLiteral("3"));
    EXPECT_TRUE(mcv.mcvMaxFingers()->setValue(QStringLiteral("5")));
    EXPECT_EQ(mcv.mcvMaxFingers()->typedValue(), 5u);
}

TEST(KvTunerProperties, UpdateOnlyClearsFlags)
{
    KvConfiguration configuration(2, 0);
    KvTunerProperties *tuner = configuration.tunerProperties();
    // update() is given no configuration here, and the flags it leaves are checked directly.
    tuner->update(nullptr, false);

    EXPECT_FALSE(tuner->configId()->isEditable());
    EXPECT_TRUE(tuner->deviceId()->isEditable());
    EXPECT_TRUE(tuner->hwClock()->isEditable());
    EXPECT_TRUE(tuner->tunerCmd()->isEditable());
    EXPECT_FALSE(tuner->tunerCmd()->isVisible());
    EXPECT_FALSE(tuner->tunerSt()->isEditable());
    EXPECT_FALSE(tuner->scanCounter()->isEditable());
    EXPECT_FALSE(tuner->status()->isEditable());
    EXPECT_TRUE(tuner->readMode()->isEditable());
    EXPECT_FALSE(tuner->tunerCnt()->isEditable());
    // Every row but the tuner command stays visible after the update.
    for (KvProperty *p : std::initializer_list<KvProperty *> {
             tuner->configId(), tuner->deviceId(), tuner->hwClock(), tuner->tunerSt(),
             tuner->scanCounter(), tuner->status(), tuner->readMode(), tuner->tunerCnt() })
        EXPECT_TRUE(p->isVisible()) << qPrintable(p->name());

    // Nothing sets them back: not a reset, not another update.
    configuration.resetToDefaults();
    tuner->update(&configuration, true);
    EXPECT_FALSE(tuner->configId()->isEditable());
    EXPECT_FALSE(tuner->tunerCmd()->isVisible());
}

// Each table is edited, given an error, stored as the project state and partly edited again, then
// copied from a newly built table of its type.
TEST(KvPropertyTables, CopyFromFreshTableRestoresDefaultsSilently)
{
    KvConfiguration configuration(2, 0);
    configuration.updateAllProperties(false); // hides the MFS offsets

    KvGeneralProperties *general = configuration.generalProperties();
    KvScvProperties *scv = configuration.scvProperties();
    KvMcvProperties *mcv = configuration.mcvProperties();
    KvTunerProperties *tuner = configuration.tunerProperties();
    for (const KvProperties *table :
         std::initializer_list<const KvProperties *> { general, scv, mcv, tuner }) {
        editAll(*table);
        table->properties().first()->addError(QStringLiteral("kept"));
        // storeValues() makes the edited values the project values; since expectAllDefaults later
        // finds no difference from the project, copyFrom must reset the stored values too. The
        // const_cast is needed because the loop walks const pointers.
        const_cast<KvProperties *>(table)->storeValues();
    }
    // These edits come after storing, so these two differ from both default and project before the
    // copy.
    tuner->readMode()->setIntValue(0);
    tuner->tunerSt()->setIntValue(9);
    // editAll moved proxTouchCoeff from its default to 1; after the copy it must be back at 300.
    ASSERT_EQ(general->proxTouchCoeff()->typedValue(), 1u);

    // Neither the configuration's modified flag nor the general table's value signal may fire
    // during the four copies.
    QSignalSpy spy(&configuration, &KvConfiguration::modifiedChanged);
    QSignalSpy generalSpy(general, &KvProperties::propertyValueChanged);
    general->copyFrom(KvGeneralProperties());
    scv->copyFrom(KvScvProperties());
    mcv->copyFrom(KvMcvProperties());
    tuner->copyFrom(KvTunerProperties());
    EXPECT_EQ(generalSpy.count(), 0);
    EXPECT_EQ(spy.count(), 0);

    expectAllDefaults(*general);
    expectAllDefaults(*scv);
    expectAllDefaults(*mcv);
    expectAllDefaults(*tuner);
    EXPECT_EQ(general->proxTouchCoeff()->typedValue(), 300u);
    EXPECT_EQ(general->blockAnalogWakeupDelayUs()->typedValue(), 25u);
    EXPECT_EQ(tuner->readMode()->value(), QVariant(QStringLiteral("Sync")));
    EXPECT_EQ(tuner->tunerSt()->typedValue(), 0u);
    // The range, the error text added before storing and the hidden MFS offsets all survive the
    // copy.
    EXPECT_EQ(scv->scvModClkDivider()->maximum(), 255u);
    EXPECT_EQ(general->properties().first()->errorText(), QStringLiteral("kept"));
    EXPECT_FALSE(scv->scvMfsDividerOffsetF1()->isVisible());
    EXPECT_FALSE(mcv->mcvMfsDividerOffsetF2()->isVisible());
}

// The group's QObject parent is the third constructor argument and its index the second; its four
// read-outs are children of the group but are in neither properties() nor any group.
TEST(KvPositionProperties, FourLockedReadOutsOutsideThePropertyList)
{
    QObject widgetStandIn;
    KvPositionProperties position(nullptr, 2, &widgetStandIn);
    EXPECT_EQ(position.parent(), &widgetStandIn);
    EXPECT_EQ(position.index(), 2);
    EXPECT_EQ(position.widget(), nullptr);
    EXPECT_EQ(position.elementName(), QStringLiteral("PositionProperties"));
    EXPECT_EQ(position.displayName(), QStringLiteral("Position properties"));
    EXPECT_TRUE(position.properties().isEmpty());
    EXPECT_TRUE(position.groups().isEmpty());

    const std::vector<std::pair<common::KvPropertyInt *, const char *>> members = {
        { position.x(), "X touch" },
        { position.y(), "Y touch" },
        { position.z(), "Z touch" },
        { position.id(), "Touch ID" },
    };
    // Internal names are short, while the display names in members are spelled out.
    const char *names[] = { "X", "Y", "Z", "ID" };
    for (size_t i = 0; i < members.size(); ++i) {
        common::KvPropertyInt *p = members[i].first;
        EXPECT_EQ(p->name(), QString::fromLatin1(names[i]));
        EXPECT_EQ(p->displayName(), QString::fromLatin1(members[i].second));
        EXPECT_EQ(p->typedValue(), 0u);
        EXPECT_FALSE(p->isEditable());
        EXPECT_TRUE(p->isVisible());
        // 2147483647 is the largest signed 32-bit int.
        EXPECT_EQ(p->maximum(), 2147483647u);
        EXPECT_EQ(p->parent(), &position);
    }

    // Read-outs are not reached by the group's own operations.
    QSignalSpy spy(&position, &KvProperties::propertyValueChanged);
    // Setting read-outs directly and calling onConfigLoaded() emit no propertyValueChanged, and
    // findProperty() does not find X.
    position.x()->setIntValue(3);
    position.y()->setTypedValue(4);
    position.onConfigLoaded();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(position.findProperty(QStringLiteral("X")), nullptr);
}
