// A device's blocks sorted into the categories of its architecture view,
// each category a list of block trees: the three categories of the synth2
// family over a hierarchy nesting X/Y/X, a view without categories, the
// empty chip, and a category asked for that has no blocks.
#include "common/KvTestUtil.h"

#include "config_toolkit/config_hw/KvDeviceBlockCategories.h"
#include "config_toolkit/config_hw/KvDeviceChipCreation.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sstream>

using namespace orvo::config_toolkit;
using config_hw::KvBlockLocationInfo;
using config_hw::KvBlocksByCategory;
using devicedb::KvResourceCategory;
using fitter::fitlib::KvChipElementSpec;
using fitter::fitlib::KvResourceHierarchy;

namespace orvo::config_toolkit::config_hw {
void PrintTo(const KvBlockLocationInfo &block, std::ostream *os)
{
    *os << block.id.toStdString() << " \"" << block.displayName.toStdString() << "\" \""
        << block.displayPath.toStdString() << "\" {";
    for (const KvBlockLocationInfo &child : block.children) {
        PrintTo(child, os);
        *os << ' ';
    }
    *os << '}';
}
} // namespace orvo::config_toolkit::config_hw

namespace {

// A leaf, or a block with the given children, displayed as its own name.
KvBlockLocationInfo blockCategoriesRecord(const QString &id, const QString &displayName,
                                          std::vector<KvBlockLocationInfo> children = {},
                                          const QString &displayPath = QString())
{
    return { id, displayName, displayPath, std::move(children) };
}

// The categories of the synth2 family's architecture view, read from the file.
class DeviceBlockCategories : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto created = devicedb::createDcDevice(
            QDir(kvtest::dataPath(QStringLiteral("chip_builder/devices/synth2/dies2b/SYN2-BAD"))),
            &cache);
        ASSERT_TRUE(created.hasValue()) << created.error().message().toStdString();
        device = std::move(created.value());
        const auto view = devicedb::archViewOf(*device);
        ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
        categories = view.value()->categories;
        ASSERT_EQ(categories.size(), 3u);
    }

    const KvResourceCategory &category(size_t i) const { return categories.at(i).first; }

    // top[0] "Top" (X) > mid[0] (Y) > low[0] (X, also matched by "aux") and
    // lone[0] (no category); top[0] > low[1] (X); dup[0] ("aux"); odd[0] (no
    // category) > top[1] (X).
    static std::unique_ptr<KvResourceHierarchy> nestedHierarchy()
    {
        auto chip = std::make_unique<KvResourceHierarchy>(QStringLiteral("SYN2"));
        KvChipElementSpec *top =
            chip->addElement(nullptr, QStringLiteral("top"), 0, QStringLiteral("Top"));
        top->displayPath = QStringLiteral("Blocks/Top");
        KvChipElementSpec *mid =
            chip->addElement(top, QStringLiteral("mid"), 0, QStringLiteral("Mid"));
        chip->addElement(mid, QStringLiteral("low"), 0, QStringLiteral("Low0"));
        chip->addElement(mid, QStringLiteral("lone"), 0, QStringLiteral("Lone"));
        chip->addElement(top, QStringLiteral("low"), 1, QStringLiteral("Low1"));
        chip->addElement(nullptr, QStringLiteral("dup"), 0, QStringLiteral("Dup"));
        KvChipElementSpec *odd =
            chip->addElement(nullptr, QStringLiteral("odd"), 0, QStringLiteral("Odd"));
        chip->addElement(odd, QStringLiteral("top"), 1, QStringLiteral("Top1"));
        return chip;
    }

    devicedb::KvDeviceDataCache cache;
    std::unique_ptr<devicedb::KvDcDevice> device;
    devicedb::KvResourceCategoryPatterns categories;
};

TEST_F(DeviceBlockCategories, FileCategoriesAreReadInFileOrder)
{
    KvResourceCategory sensing;
    sensing.fileName = QStringLiteral("sense");
    sensing.displayName = QStringLiteral("Sensing");
    sensing.description = QStringLiteral("Sensing blocks");
    sensing.evalPriority = 2;
    sensing.displayPriority = 1;
    sensing.diagramType = devicedb::KvDiagramType::ANALOG;
    EXPECT_EQ(category(0), sensing);
    EXPECT_EQ(category(1).displayName, QStringLiteral("Clocks"));
    EXPECT_EQ(category(2).purpose, 1);
    EXPECT_FALSE(category(2).diagramType.has_value());
}

// A sub-block of its parent's category stays nested; one of another
// category starts a tree of its own, entered before its ancestors' trees.
TEST_F(DeviceBlockCategories, NestingXYXSplitsTheTreesByCategory)
{
    const auto chip = nestedHierarchy();
    KvBlocksByCategory table;
    table[category(1)].push_back(
        blockCategoriesRecord(QStringLiteral("stale[0]"), QStringLiteral("Stale")));
    config_hw::groupBlocksByCategory(*chip, categories, table);

    const std::vector<KvBlockLocationInfo> sensing {
        blockCategoriesRecord(QStringLiteral("top[0].mid[0].low[0]"), QStringLiteral("Low0")),
        blockCategoriesRecord(
            QStringLiteral("top[0]"), QStringLiteral("Top"),
            { blockCategoriesRecord(QStringLiteral("top[0].low[1]"), QStringLiteral("Low1")) },
            QStringLiteral("Blocks/Top")),
        blockCategoriesRecord(QStringLiteral("odd[0].top[1]"), QStringLiteral("Top1")),
    };
    const std::vector<KvBlockLocationInfo> clocks {
        blockCategoriesRecord(QStringLiteral("top[0].mid[0]"), QStringLiteral("Mid")),
    };
    const std::vector<KvBlockLocationInfo> auxiliary {
        blockCategoriesRecord(QStringLiteral("dup[0]"), QStringLiteral("Dup")),
    };
    const std::vector<KvBlockLocationInfo> other {
        blockCategoriesRecord(QStringLiteral("top[0].mid[0].lone[0]"), QStringLiteral("Lone")),
        blockCategoriesRecord(QStringLiteral("odd[0]"), QStringLiteral("Odd")),
    };
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.at(category(0)), sensing);
    EXPECT_EQ(table.at(category(1)), clocks);
    EXPECT_EQ(table.at(category(2)), auxiliary);
    EXPECT_EQ(table.at(devicedb::otherResourceCategory()), other);
}

TEST_F(DeviceBlockCategories, WithoutCategoriesEverythingIsOtherAndNested)
{
    const auto chip = nestedHierarchy();
    KvBlocksByCategory table;
    config_hw::groupBlocksByCategory(*chip, {}, table);

    const std::vector<KvBlockLocationInfo> other {
        blockCategoriesRecord(
            QStringLiteral("top[0]"), QStringLiteral("Top"),
            { blockCategoriesRecord(QStringLiteral("top[0].mid[0]"), QStringLiteral("Mid"),
                                    { blockCategoriesRecord(QStringLiteral("top[0].mid[0].low[0]"),
                                                            QStringLiteral("Low0")),
                                      blockCategoriesRecord(QStringLiteral("top[0].mid[0].lone[0]"),
                                                            QStringLiteral("Lone")) }),
              blockCategoriesRecord(QStringLiteral("top[0].low[1]"), QStringLiteral("Low1")) },
            QStringLiteral("Blocks/Top")),
        blockCategoriesRecord(QStringLiteral("dup[0]"), QStringLiteral("Dup")),
        blockCategoriesRecord(
            QStringLiteral("odd[0]"), QStringLiteral("Odd"),
            { blockCategoriesRecord(QStringLiteral("odd[0].top[1]"), QStringLiteral("Top1")) }),
    };
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(devicedb::otherResourceCategory()), other);
}

// The empty chip has no blocks, so no category gets an entry; asking for
// one creates an empty entry that stays.
TEST_F(DeviceBlockCategories, EmptyChipHasNoEntriesAndAskingCreatesAnEmptyOne)
{
    KvBlocksByCategory table;
    config_hw::groupBlocksByCategory(*config_hw::makeEmptyResourceHierarchy(), categories, table);
    EXPECT_TRUE(table.empty());

    EXPECT_TRUE(config_hw::blocksOfCategory(table, category(1)).empty());
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.count(category(1)), 1u);
    EXPECT_EQ(table.count(category(0)), 0u);
}

// Equal categories meet in one entry; any differing member, an absent
// diagram type against a present one included, makes another.
TEST(DeviceBlockCategoryKeys, CategoriesDifferingInOneMemberAreApart)
{
    const KvResourceCategory base = devicedb::otherResourceCategory();
    std::vector<KvResourceCategory> variants(8, base);
    variants[1].purpose = 1;
    variants[2].fileName = QStringLiteral("x");
    variants[3].displayName = QStringLiteral("x");
    variants[4].description = QStringLiteral("x");
    variants[5].evalPriority = 9;
    variants[6].displayPriority = 9;
    variants[7].diagramType = devicedb::KvDiagramType::ANALOG;
    KvBlocksByCategory table;
    for (const KvResourceCategory &c : variants)
        config_hw::blocksOfCategory(table, c);
    config_hw::blocksOfCategory(table, base);
    EXPECT_EQ(table.size(), variants.size());
    const config_hw::KvResourceCategoryHash hash;
    EXPECT_EQ(hash(base), hash(devicedb::otherResourceCategory()));
}

} // namespace
