/*
 * Checks that personalitiesForResource sorts one device's personalities into the resource
 * categories that collectResourceCategories finds for that device. SetUp creates six personalities
 * from templates and adds them to one personalities section. The test then maps each category's
 * file name to the locations returned for it and compares the result with a fixed table. A
 * location that no named category claims, tmr[1].cnt[0], is expected under otherResourceCategory
 * instead.
 */
#include "DesignFileTestSupport.h"

#include "config_toolkit/devicedb/KvResourceCategory.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using orvo::config_toolkit::personalities::KvPersonality;
using orvo::config_toolkit::projmgmt::KvDesignFileElementPersonalities;

namespace {

// The personalities of one device split by the categories of the fixture
// library's architecture view.
class PersonalitiesByCategory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device.name = QStringLiteral("DEV-AVAIL");
        device.archViewPath = kvtest::dataPath(
            "devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/vantry/view.xml");
        // device keeps a pointer to cache; cache is declared before device, so it is destroyed
        // after it and the pointer stays valid for the whole test.
        device.cache = &cache;
        const std::pair<const char *, const char *> placed[] = {
            { "pin", "ovak[0].port[1].pin[2]" },
            { "pin", "ovak[0].port[1].pin[3]" },
            { "clock", "clk[0]" },
            { "counter", "tmr[1]" },
            { "counter", "tmr[1].cnt[0]" },
            { "counter", "wox[0]" },
        };
        for (const auto &p : placed) {
            // The clock template is requested at a different version from the pin and counter
            // templates; every other entry uses the same version.
            const KvVersion version =
                QString(p.first) == "clock" ? KvVersion(2, 1, 3, -1) : KvVersion(1, 0, -1, -1);
            auto made = ctx.templates.createPersonalityFromTemplate(p.first, version, {}, p.second,
                                                                    QString());
            // A fatal assertion in SetUp skips the test body, so a template that cannot be made
            // stops the test before any category is checked.
            ASSERT_TRUE(made.hasValue());
            // addPersonality reports failure through its result, for example if the section
            // rejects the personality, and that failure also ends setup.
            ASSERT_FALSE(section.addPersonality(made.value()).isError());
        }
    }

    QStringList locationsIn(const KvResourceCategory &category) const
    {
        QStringList locations;
        // Locations keep the order personalitiesForResource returns, and the expected QStringLists
        // are ordered, so the order of the results matters as well as their content.
        for (const KvPersonality *p : section.personalitiesForResource(device, category))
            locations << p->location();
        return locations;
    }

    kvtest::TestContext ctx;
    // section holds a pointer to ctx.templates; ctx is declared first, so it is constructed before
    // section and outlives it.
    KvDesignFileElementPersonalities section { &ctx.templates };
    KvDeviceDataCache cache;
    KvDcDevice device;
};

TEST_F(PersonalitiesByCategory, EachPersonalityInTheCategoryOfItsLocation)
{
    QList<KvResourceCategory> categories;
    collectResourceCategories(categories, device);
    // The fixture view yields five categories; a different count means the map below would be
    // compared against the wrong table.
    ASSERT_EQ(categories.size(), 5);
    std::map<QString, QStringList> byFile;
    for (const KvResourceCategory &c : categories)
        byFile[c.fileName] = locationsIn(c);
    const std::map<QString, QStringList> expected = {
        { "pins", { "ovak[0].port[1].pin[2]", "ovak[0].port[1].pin[3]" } },
        { "analog", {} },
        { "timers", { "tmr[1]" } },
        { "clocks", { "clk[0]" } },
        { "routing", { "wox[0]" } },
    };
    EXPECT_EQ(byFile, expected);
    // tmr[1].cnt[0] appears under neither "timers" nor any other named file, so it is expected in
    // the catch-all category.
    EXPECT_EQ(locationsIn(otherResourceCategory()), QStringList { "tmr[1].cnt[0]" });
}

} // namespace
