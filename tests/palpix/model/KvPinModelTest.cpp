/*
 * Tests the pin-assignment table and the port/pin value it stores. KvPortPin turns a port and pin
 * into a path and display name, and parses paths strictly. The model lists candidate pins as
 * choices, builds its rows from the configuration's widgets and SCV shield settings when rebuild
 * is called, and edits the second column by path. Assignments are keyed by row name: they are
 * carried over rebuilds, parked under the old name while a row is absent, and can be loaded raw
 * with setSavedAssignment followed by applySavedAssignments. Each test changes the configuration
 * and then calls rebuild itself before it inspects the rows.
 */
#include "palpix/model/KvPinModel.h"
#include "common/KvTestUtil.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvo::palpix;
using common::KvEnumItem;
using WidgetType = KvEnum::WidgetType;

namespace {

class KvPinModelTest : public ::testing::Test
{
protected:
    // Renders each row as "name/kind", with the kind as an integer. The tests show 2 for Cmod, Csh
    // and Cint rows, 1 for shield rows and 0 for electrode rows.
    QStringList rows() const
    {
        QStringList names;
        for (const KvPinEntry &e : model.entries())
            names.append(QStringLiteral("%1/%2").arg(e.name()).arg(e.kind()));
        return names;
    }
    // Linear search by exact name. It returns -1 when the name is absent, which makes the index
    // built from it invalid, so setData and data then fail or return nothing.
    int rowOf(const QString &name) const
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.entryAt(row).name() == name)
                return row;
        }
        return -1;
    }
    // The ASSERT returns only from this helper, so a refused assignment is recorded as a failure
    // but the calling test keeps running.
    void assign(const QString &name, const QString &path)
    {
        ASSERT_TRUE(model.setData(model.index(rowOf(name), 1), path, Qt::EditRole));
    }
    // The text the pin column shows, such as "P1[1]", or "<unassigned>" when the stored path is
    // not among the candidates.
    QString shown(const QString &name) const
    {
        return model.data(model.index(rowOf(name), 1), Qt::DisplayRole).toString();
    }

    // Members are initialised in declaration order and the three below refer into this
    // configuration, so it must stay declared first.
    KvConfiguration configuration { 2, 0 };
    KvWidgetSet &widgets = *configuration.widgetSet();
    KvScvProperties *scv = configuration.scvProperties();
    // The model belongs to the configuration rather than to the fixture; the tests only borrow it
    // by reference.
    KvPinModel &model = *configuration.pinModel();
};

} // namespace

// Port 3, pin 2 formats as ovak[0].port[3].pin[2].analog[0] and displays as P3[2]; pinPath drops
// the analog suffix.
TEST(KvPortPin, PathsAndNames)
{
    const KvPortPin pin = KvPortPin::fromPortAndPin(3, 2);
    EXPECT_EQ(pin.path(), QStringLiteral("ovak[0].port[3].pin[2].analog[0]"));
    EXPECT_EQ(pin.displayName(), QStringLiteral("P3[2]"));
    EXPECT_EQ(pin.pinPath(), QStringLiteral("ovak[0].port[3].pin[2]"));
    EXPECT_TRUE(pin.isValid());

    // The unassigned pin has port and pin -1, an empty path and a fixed display name, and it is
    // reported as not valid.
    const KvPortPin &none = KvPortPin::unassigned();
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.displayName(), QStringLiteral("<unassigned>"));
    EXPECT_EQ(none.pinPath(), QStringLiteral("ovak[0].port[-1].pin[-1]"));
    EXPECT_TRUE(none.path().isEmpty());

    struct Case
    {
        const char *text;
        int port;
        int pin;
    };
    // Parsing is strict. A missing analog part, a leading "x" or a trailing space gives -1/-1. An
    // overflowing port field gives port -1 but still reads pin 2, so the fields are parsed
    // independently.
    for (const Case &c :
         { Case { "ovak[0].port[20].pin[3].analog[0]", 20, 3 },
           Case { "ovak[7].port[1].pin[12].analog[4]", 1, 12 },
           Case { "ovak[0].port[3].pin[2]", -1, -1 },
           Case { "xovak[0].port[3].pin[2].analog[0]", -1, -1 },
           Case { "ovak[0].port[3].pin[2].analog[0] ", -1, -1 },
           Case { "ovak[0].port[99999999999].pin[2].analog[0]", -1, 2 }, Case { "", -1, -1 } }) {
        const KvPortPin parsed =
            KvPortPin::fromPath(QString::fromLatin1(c.text), QStringLiteral("N"));
        EXPECT_EQ(parsed.port(), c.port) << c.text;
        EXPECT_EQ(parsed.pin(), c.pin) << c.text;
        // Whether or not parsing succeeds, the path is kept verbatim and the display name is the
        // one passed in, here "N".
        EXPECT_EQ(parsed.path(), QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.displayName(), QStringLiteral("N"));
    }
}

TEST_F(KvPinModelTest, NewModelOffersTheDefaultCandidates)
{
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 2);
    // The column count is 2 even when it is asked with a child index, so the model reports two
    // columns at every level.
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 2);
    const QList<QVariant> &choices = model.choices();
    // 129 = 1 unassigned entry + 16 ports × 8 pins. Index 1 is P0[0] and each port takes 8
    // entries, so index 1 + 8 = 9 is P1[0] and the last is P15[7].
    ASSERT_EQ(choices.size(), 129);
    const KvEnumItem first = choices.first().value<KvEnumItem>();
    EXPECT_EQ(first.text, QStringLiteral("<unassigned>"));
    EXPECT_EQ(first.code, QStringLiteral("ovak[0].port[-1].pin[-1]"));
    // The unassigned choice carries an empty value but a non-empty code, its pinPath with port and
    // pin -1.
    EXPECT_TRUE(first.value.toString().isEmpty());
    const KvEnumItem second = choices.at(1).value<KvEnumItem>();
    EXPECT_EQ(second.value.toString(), QStringLiteral("ovak[0].port[0].pin[0].analog[0]"));
    EXPECT_EQ(second.code, QStringLiteral("ovak[0].port[0].pin[0]"));
    EXPECT_EQ(second.text, QStringLiteral("P0[0]"));
    EXPECT_EQ(choices.at(9).value<KvEnumItem>().text, QStringLiteral("P1[0]"));
    EXPECT_EQ(choices.last().value<KvEnumItem>().text, QStringLiteral("P15[7]"));
    // KvEnumItem must be registered with the meta-type system for it to travel inside the
    // QVariants that choices() returns.
    EXPECT_NE(QMetaType::type("orvo::palpix::common::KvEnumItem"), int(QMetaType::UnknownType));

    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Sensor"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Pin"));
    EXPECT_FALSE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::EditRole).isValid());
    EXPECT_FALSE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).isValid());
    // An invalid index is enabled only, never selectable or editable.
    EXPECT_EQ(model.flags(QModelIndex()), Qt::ItemIsEnabled);
}

// Dedicated, shield and electrode rows, in this order.
TEST_F(KvPinModelTest, RowsOfEachKind)
{
    // With the shield on, the tank on and a count of 3, the rows are Cmod, then Csh, then
    // Shield0..Shield2, then the electrode.
    scv->scvShieldEn()->setTypedValue(true);
    scv->scvShieldTankEn()->setTypedValue(true);
    scv->scvTotalShieldCount()->setTypedValue(3);
    widgets.addWidget(WidgetType::SCV_BUTTON, QStringLiteral("Btn"));
    // Changing properties or widgets does not refresh the rows; rebuild must be called before they
    // are read.
    model.rebuild(&configuration);
    EXPECT_EQ(
        rows(),
        QStringList({ "Cmod/2", "Csh/2", "Shield0/1", "Shield1/1", "Shield2/1", "Btn_Sns0/0" }));

    // An MCV widget adds its integration capacitors after Cmod and Csh; the
    // electrodes follow in widget and electrode order.
    widgets.addWidget(WidgetType::MCV_BUTTON, QStringLiteral("M"));
    model.rebuild(&configuration);
    EXPECT_EQ(rows(),
              QStringList({ "Cmod/2", "Csh/2", "CintA/2", "CintB/2", "Shield0/1", "Shield1/1",
                            "Shield2/1", "Btn_Sns0/0", "M_Rx0/0", "M_Tx/0" }));

    // MCV only: no Cmod and no shields, whatever the shield switch says.
    widgets.clear();
    widgets.addWidget(WidgetType::MCV_BUTTON, QStringLiteral("M"));
    model.rebuild(&configuration);
    EXPECT_EQ(rows(), QStringList({ "CintA/2", "CintB/2", "M_Rx0/0", "M_Tx/0" }));

    // A shield count of 0 gives no shield row; the tank needs the shield.
    widgets.clear();
    widgets.addWidget(WidgetType::SCV_BUTTON, QStringLiteral("B"));
    // With the shield still on but a count of 0, Csh stays and the shield rows vanish.
    scv->scvTotalShieldCount()->setTypedValue(0);
    model.rebuild(&configuration);
    EXPECT_EQ(rows(), QStringList({ "Cmod/2", "Csh/2", "B_Sns0/0" }));
    // With the shield off, both the shield rows and Csh disappear even though the count is 2 and
    // the tank switch is still on.
    scv->scvShieldEn()->setTypedValue(false);
    scv->scvTotalShieldCount()->setTypedValue(2);
    model.rebuild(&configuration);
    EXPECT_EQ(rows(), QStringList({ "Cmod/2", "B_Sns0/0" }));

    // An electrode routed to another electrode's pin has no row of its own.
    KvWidget *second = widgets.addWidget(WidgetType::SCV_BUTTON, QStringLiteral("C"));
    // Putting another electrode's row name in the pins text routes C's sensor onto B_Sns0, so
    // C_Sns0 gets no row.
    second->electrodes().at(0)->properties().pinsProperty()->setValue(QStringLiteral("B_Sns0"));
    model.rebuild(&configuration);
    EXPECT_EQ(rows(), QStringList({ "Cmod/2", "B_Sns0/0" }));
    EXPECT_TRUE(model.findPin(QStringLiteral("B_Sns0")).has_value());
    // findPin matches names case-sensitively: "b_sns0" is not found.
    EXPECT_FALSE(model.findPin(QStringLiteral("b_sns0")).has_value());
}

// A shield count the generated sources cannot carry allocates no rows.
TEST_F(KvPinModelTest, OversizedShieldCountAllocatesNothing)
{
    widgets.addWidget(WidgetType::SCV_BUTTON, QStringLiteral("B"));
    scv->scvShieldEn()->setTypedValue(true);
    scv->scvTotalShieldCount()->setTypedValue(KvConfiguration::maxShieldCount);
    model.rebuild(&configuration);
    // Exactly maxShieldCount is accepted; the two extra rows are Cmod and B_Sns0, since the tank
    // is off in a fresh fixture.
    EXPECT_EQ(model.rowCount(), KvConfiguration::maxShieldCount + 2);
    // A count above the maximum is not clamped: it produces no shield rows at all.
    scv->scvTotalShieldCount()->setTypedValue(2147483647u);
    model.rebuild(&configuration);
    EXPECT_EQ(rows(), QStringList({ "Cmod/2", "B_Sns0/0" }));
}

TEST_F(KvPinModelTest, DataAndAssignmentByPath)
{
    widgets.addWidget(WidgetType::SCV_BUTTON, QStringLiteral("B"));
    model.rebuild(&configuration);
    const QModelIndex name = model.index(rowOf(QStringLiteral("B_Sns0")), 0);
    const QModelIndex pin = model.index(name.row(), 1);
    // The name column is display-only: it has no edit data and is not editable.
    EXPECT_EQ(model.data(name, Qt::DisplayRole).toString(), QStringLiteral("B_Sns0"));
    EXPECT_FALSE(model.data(name, Qt::EditRole).isValid());
    EXPECT_EQ(model.data(pin, Qt::DisplayRole).toString(), QStringLiteral("<unassigned>"));
    EXPECT_EQ(model.data(pin, Qt::EditRole).toString(), QString());
    // The user role of the pin column carries the full choice list, so an editor can offer all 129
    // candidates.
    EXPECT_EQ(model.data(pin, Qt::UserRole).toList().size(), 129);
    EXPECT_FALSE(model.data(pin, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 2), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_TRUE(model.flags(pin) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(name) & Qt::ItemIsEditable);

    // Counts the successful edits; refused setData calls must emit nothing.
    QSignalSpy changed(&model, &KvPinModel::dataChanged);
    const QString path = KvPortPin::formatPath(2, 5);
    ASSERT_TRUE(model.setData(pin, path, Qt::EditRole));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(pin, Qt::DisplayRole).toString(), QStringLiteral("P2[5]"));
    EXPECT_EQ(model.data(pin, Qt::EditRole).toString(), path);
    EXPECT_EQ(model.entryAt(name.row()).portPin().port(), 2);

    // Refused: other roles, column 0, invalid values.
    EXPECT_FALSE(model.setData(pin, QString(), Qt::DisplayRole));
    EXPECT_FALSE(model.setData(name, path, Qt::EditRole));
    EXPECT_FALSE(model.setData(pin, QVariant(), Qt::EditRole));
    EXPECT_EQ(changed.count(), 1);

    // A path that is no candidate's, or an empty one, unassigns the row.
    ASSERT_TRUE(model.setData(pin, KvPortPin::formatPath(20, 3), Qt::EditRole));
    EXPECT_EQ(model.data(pin, Qt::DisplayRole).toString(), QStringLiteral("<unassigned>"));
    EXPECT_FALSE(model.entryAt(name.row()).portPin().isValid());
    ASSERT_TRUE(model.setData(pin, path, Qt::EditRole));
    ASSERT_TRUE(model.setData(pin, QString(), Qt::EditRole));
    EXPECT_FALSE(model.entryAt(name.row()).portPin().isValid());
}

// Assignments are remembered by row name, so rows rebuilt with the same names get their pins back.
TEST_F(KvPinModelTest, AssignmentsSurviveRebuildsByName)
{
    KvWidget *button = widgets.addWidget(WidgetType::SCV_BUTTON, QStringLiteral("B"));
    model.rebuild(&configuration);
    assign(QStringLiteral("B_Sns0"), KvPortPin::formatPath(1, 1));
    assign(QStringLiteral("Cmod"), KvPortPin::formatPath(0, 7));
    model.rebuild(&configuration);
    EXPECT_EQ(shown(QStringLiteral("B_Sns0")), QStringLiteral("P1[1]"));
    EXPECT_EQ(shown(QStringLiteral("Cmod")), QStringLiteral("P0[7]"));

    // A renamed widget's row comes back unassigned; the old name's
    // assignment waits and returns with the name.
    button->setName(QStringLiteral("Renamed"));
    model.rebuild(&configuration);
    EXPECT_EQ(shown(QStringLiteral("Renamed_Sns0")), QStringLiteral("<unassigned>"));
    EXPECT_EQ(model.savedAssignments().value(QStringLiteral("B_Sns0")),
              KvPortPin::formatPath(1, 1));
    button->setName(QStringLiteral("B"));
    model.rebuild(&configuration);
    EXPECT_EQ(shown(QStringLiteral("B_Sns0")), QStringLiteral("P1[1]"));
    EXPECT_FALSE(model.savedAssignments().contains(QStringLiteral("B_Sns0")));
}

// Saved paths bypass the candidate check: P20[3] is stored with port 20 and pin 3, shown as
// unassigned, exposed as a raw path in the edit role, and kept across rebuild.
TEST_F(KvPinModelTest, SavedPathsAreTakenAsTheyStand)
{
    widgets.addWidget(WidgetType::SCV_BUTTON, QStringLiteral("B"));
    model.rebuild(&configuration);
    const int row = rowOf(QStringLiteral("B_Sns0"));

    // A path outside the candidates: assigned, shown unassigned, kept.
    const QString far = KvPortPin::formatPath(20, 3);
    model.setSavedAssignment(row, far);
    model.applySavedAssignments();
    EXPECT_EQ(model.entryAt(row).portPin().port(), 20);
    EXPECT_EQ(model.entryAt(row).portPin().pin(), 3);
    EXPECT_EQ(shown(QStringLiteral("B_Sns0")), QStringLiteral("<unassigned>"));
    EXPECT_EQ(model.data(model.index(row, 1), Qt::EditRole).toString(), far);
    model.rebuild(&configuration);
    EXPECT_EQ(model.entryAt(row).portPin().path(), far);

    // It becomes visible once the candidates hold it.
    model.setCandidatePins({ KvPortPin::fromPortAndPin(20, 3), KvPortPin::unassigned() });
    EXPECT_EQ(model.choices().size(), 2);
    EXPECT_EQ(shown(QStringLiteral("B_Sns0")), QStringLiteral("P20[3]"));

    // A text out of the path grammar leaves the row unassigned, and the next
    // rebuild does not save it.
    model.setSavedAssignment(row, QStringLiteral("garbage"));
    model.applySavedAssignments();
    EXPECT_FALSE(model.entryAt(row).portPin().isValid());
    EXPECT_EQ(model.entryAt(row).portPin().path(), QStringLiteral("garbage"));
    model.rebuild(&configuration);
    EXPECT_TRUE(model.entryAt(row).portPin().path().isEmpty());

    // Rows past the end are ignored.
    model.setSavedAssignment(model.rowCount(), far);
    model.setSavedAssignment(-1, far);
    EXPECT_TRUE(model.savedAssignments().isEmpty());
}
