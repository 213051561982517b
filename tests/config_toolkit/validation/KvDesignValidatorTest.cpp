// The design validator over the device designs of the shared design fixture
// (tests/data/design_manager: SYN5-CAT[0], SYN2-OPEN[0], SYN5-CAT[1]), with a
// reserved-resources manager of the test's own that records its calls.

#include "config_toolkit/config_hw/KvDesignManagerTestSupport.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/validation/KvDesignValidator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::KvDeviceDesign;
using validation::KvDesignValidator;

namespace {

// Appends one notice naming the devices it was given, and counts the calls.
class ValidatorRecordingReservations : public config_hw::IKvLockedResourcesManager
{
public:
    // These queries answer nothing at all: the tests here look only at the one notice that
    // addNotices appends.
    QString blockReservationReason(const QString &,
                                   const fitter::fitlib::KvFitChipLocation &) const override
    {
        return QString();
    }
    boost::optional<bool>
    blockAvailability(const QString &, const fitter::fitlib::KvFitChipLocation &) const override
    {
        return boost::none;
    }
    // Appends a notice with owner path "hw", display "list" and severity 2, whose message is the
    // device ids joined by commas in the order given. Over the three fixture devices this becomes
    // validatorLocked; over none it is "2|hw|list||0|1".
    void addNotices(std::vector<KvDesignNotice> &notices,
                    const std::vector<KvDeviceDesign *> &deviceDesigns) const override
    {
        // Each call here means the validator rebuilt its list, so the caching test can count
        // rebuilds.
        ++calls;
        QStringList ids;
        for (KvDeviceDesign *design : deviceDesigns)
            ids << QString::fromStdString(design->deviceId());
        notices.emplace_back(std::vector<QString> { QStringLiteral("hw") }, QStringLiteral("list"),
                             2, ids.join(','));
    }
    std::pair<QString, QString>
    routingResourceReservation(const QString &,
                               const config_hw::KvRoutingResourceId &) const override
    {
        return {};
    }
    const std::set<config_hw::KvRoutingResourceId> &
    reservedRoutingResources(const QString &) const override
    {
        return m_none;
    }

    // Mutable because addNotices is a const override but still has to count.
    mutable int calls = 0;

private:
    // Kept as a member so that the reference reservedRoutingResources returns stays valid after
    // the call; it is always empty.
    std::set<config_hw::KvRoutingResourceId> m_none;
};

// The validator's exact text for an expected device that the design lacks.
QString validatorMissing(const QString &id)
{
    return QStringLiteral("The device '%1' is expected to be in the *.orvo file but it is not "
                          "present. There may be an inconsistency between the *.orvo file and "
                          "the makefile target configuration.")
        .arg(id);
}

// The validator's exact text for a design device that is not among the expected ones.
QString validatorExtra(const QString &id)
{
    return QStringLiteral("The device '%1' is present in the *.orvo file but is not expected to "
                          "be. There may be an inconsistency between the *.orvo file and the "
                          "makefile target configuration.")
        .arg(id);
}

// severity|owner path|owner display|message|fix-up count|root cause
QString validatorText(const KvDesignNotice &notice)
{
    QStringList path;
    for (const QString &part : notice.ownerPath)
        path << part;
    // The three-string arg fills %2, %3 and %4 in one pass, so a '%' inside a message is not
    // substituted again. For validatorLocked the fields are severity 2, path "hw", display "list",
    // the ids, 0 fix-ups and root cause 1.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(notice.severity)
        .arg(path.join('/'), notice.ownerPathDisplay, notice.message)
        .arg(notice.fixups.size())
        .arg(notice.isRootCause ? 1 : 0);
}

QStringList validatorTexts(const std::vector<KvDesignNotice> &notices)
{
    QStringList texts;
    for (const KvDesignNotice &notice : notices)
        texts << validatorText(notice);
    return texts;
}

// A device-set notice: severity 1, owner path "hw" followed by two empty parts (joined as "hw//"),
// display "<id>: Device set verification", no fix-ups, and marked as a root cause.
QString validatorDeviceSet(const QString &id, const QString &message)
{
    return QStringLiteral("1|hw//|%1: Device set verification|%2|0|1").arg(id, message);
}

const QString validatorLocked =
    QStringLiteral("2|hw|list|SYN5-CAT[0],SYN2-OPEN[0],SYN5-CAT[1]|0|1");

class DesignValidatorTest : public ::testing::Test
{
protected:
    // The later tests index devices[1] and rely on validatorLocked, so both need exactly these
    // three devices in fixture order.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        manager = world.openFixture(dir.path());
        ASSERT_TRUE(manager);
        devices = manager->orderedDeviceDesigns();
        ASSERT_EQ(devices.size(), 3u);
    }

    // Passing oneDirectory keeps the library check out of the lists, and passing reservations
    // makes each rebuild visible in calls.
    std::unique_ptr<KvDesignValidator> makeValidator(std::vector<KvDeviceDesign *> over)
    {
        return std::make_unique<KvDesignValidator>(std::move(over), &oneDirectory, &reservations);
    }

    // Members are destroyed in reverse order, so the manager goes before the world and the
    // temporary directory it was opened in.
    QTemporaryDir dir;
    kvtest::KvDesignManagerWorld world;
    std::unique_ptr<config_hw::KvDesignManager> manager;
    std::vector<KvDeviceDesign *> devices;
    ValidatorRecordingReservations reservations;
    // Content as one explicit directory: the device-support library is not
    // checked.
    content::KvExplicitLocationPathUtils oneDirectory {
        QDir(kvtest::dataPath(QStringLiteral("design_manager"))),
        QDir(kvtest::dataPath(QStringLiteral("design_manager/tools"))), 3
    };
};

// The expectation fixes the order: device-set notices come first, missing ones before extra ones,
// and then the reserved-resources notice. Here SYN-9[0] is missing and SYN2-OPEN[0] is extra,
// while SYN5-CAT[0] and SYN5-CAT[1] match.
TEST_F(DesignValidatorTest, DeviceSetThenReservedResourcesInDeviceOrder)
{
    auto validator = makeValidator(devices);
    // Nothing expected yet: no device-set notice at all.
    EXPECT_EQ(validatorTexts(validator->notices()), QStringList { validatorLocked });

    validator->setExpectedDevices({ QStringLiteral("SYN5-CAT[1]"), QStringLiteral("SYN-9[0]"),
                                    QStringLiteral("SYN5-CAT[0]") });
    // Without reset, the list already computed would stay in force; the next test shows this.
    validator->reset();
    EXPECT_EQ(validatorTexts(validator->notices()),
              (QStringList { validatorDeviceSet(QStringLiteral("SYN-9[0]"),
                                                validatorMissing(QStringLiteral("SYN-9[0]"))),
                             validatorDeviceSet(QStringLiteral("SYN2-OPEN[0]"),
                                                validatorExtra(QStringLiteral("SYN2-OPEN[0]"))),
                             validatorLocked }));
}

// Two requests cost only one rebuild: the second is served from the kept list.
TEST_F(DesignValidatorTest, NoticesAreKeptUntilAnyEvaluatorMarksItselfDirty)
{
    auto validator = makeValidator(devices);
    validator->notices();
    validator->notices();
    EXPECT_EQ(reservations.calls, 1);

    // The list in force stays until the next reset.
    validator->setExpectedDevices({});
    // An empty expected set does not count as "nothing expected", but it shows only after the next
    // rebuild.
    EXPECT_EQ(validatorTexts(validator->notices()), QStringList { validatorLocked });

    // Dirtying a single device's evaluator invalidates the whole design-wide list. The rebuild
    // then reports all three devices as extra, in device order, and calls becomes 2.
    devices[1]->evaluator().markDirty();
    EXPECT_EQ(validatorTexts(validator->notices()),
              (QStringList { validatorDeviceSet(QStringLiteral("SYN5-CAT[0]"),
                                                validatorExtra(QStringLiteral("SYN5-CAT[0]"))),
                             validatorDeviceSet(QStringLiteral("SYN2-OPEN[0]"),
                                                validatorExtra(QStringLiteral("SYN2-OPEN[0]"))),
                             validatorDeviceSet(QStringLiteral("SYN5-CAT[1]"),
                                                validatorExtra(QStringLiteral("SYN5-CAT[1]"))),
                             validatorLocked }));
    EXPECT_EQ(reservations.calls, 2);
}

TEST_F(DesignValidatorTest, WithoutDevicesOnlyDesignWideNoticesRemain)
{
    // The first request builds the list from scratch, so no reset is needed. The empty id in the
    // expected set yields no notice, and SYN5-CAT[0] is missing.
    auto validator = makeValidator({});
    validator->setExpectedDevices({ QStringLiteral("SYN5-CAT[0]"), QString() });
    EXPECT_EQ(validatorTexts(validator->notices()),
              (QStringList { validatorDeviceSet(QStringLiteral("SYN5-CAT[0]"),
                                                validatorMissing(QStringLiteral("SYN5-CAT[0]"))),
                             QStringLiteral("2|hw|list||0|1") }));

    // Without a reserved-resources manager nothing is added for it.
    KvDesignValidator bare({}, &oneDirectory, nullptr);
    // A null reserved-resources manager is allowed and adds nothing.
    EXPECT_TRUE(bare.notices().empty());
}

// With no expected set, verifyDeviceSet leaves the list unchanged. Once a set is given, its
// notices go after what the list already holds ("earlier" keeps the first place), and only
// SYN5-CAT[1] is extra.
TEST_F(DesignValidatorTest, VerifyDeviceSetAppendsToTheGivenList)
{
    auto validator = makeValidator(devices);
    std::vector<KvDesignNotice> notices { KvDesignNotice({ QStringLiteral("hw") }, QString(), 0,
                                                         QStringLiteral("earlier")) };
    validator->verifyDeviceSet(notices);
    EXPECT_EQ(notices.size(), 1u);

    validator->setExpectedDevices(
        { QStringLiteral("SYN5-CAT[0]"), QStringLiteral("SYN2-OPEN[0]") });
    EXPECT_TRUE(validator->expectedDevices().has_value());
    validator->verifyDeviceSet(notices);
    EXPECT_EQ(validatorTexts(notices),
              (QStringList { QStringLiteral("0|hw||earlier|0|1"),
                             validatorDeviceSet(QStringLiteral("SYN5-CAT[1]"),
                                                validatorExtra(QStringLiteral("SYN5-CAT[1]"))) }));
}

TEST_F(DesignValidatorTest, MakerFitsTheServicesField)
{
    // The assignment compiles only if makeDesignValidator fits the services' maker type. The
    // object it makes is a KvDesignValidator that starts with no expected set.
    config_hw::KvDesignValidatorMaker maker = validation::makeDesignValidator;
    std::unique_ptr<validation::IKvDesignWideValidator> made =
        maker(devices, &oneDirectory, &reservations);
    auto *validator = dynamic_cast<KvDesignValidator *>(made.get());
    ASSERT_NE(validator, nullptr);
    EXPECT_FALSE(validator->expectedDevices().has_value());
    EXPECT_EQ(validatorTexts(made->notices()), QStringList { validatorLocked });
}

// Here the content paths come from the world, so the library is searched. The single severity-1
// notice names the directory that was searched.
TEST_F(DesignValidatorTest, DeviceSupportLibraryIsCheckedUnlessContentIsOneDirectory)
{
    // The world's content is searched (mode 0): the fixture directory holds
    // no personality content, which the library check refuses.
    KvDesignValidator validator({}, &world.paths, nullptr);
    EXPECT_EQ(validatorTexts(validator.notices()),
              QStringList { QStringLiteral("1|hw//|Library|Did not find any content matching "
                                           "'personalities' under '%1'|0|1")
                                .arg(kvtest::dataPath(QStringLiteral("design_manager"))) });
}

} // namespace
