// The five test packages against their expected drawing, style list and
// shape styles, written from the drawing rules by
// tests/data/pin_package/goldens/derive_goldens.py (which builds the same
// records).
#include "KvPinPackageFixtures.h"
#include "KvSchematicGoldens.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/schematic/KvSchematicJson.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::config_toolkit::schematic;
using namespace kvtest;

namespace {

// One golden case: the stem of its golden file names, and the function that fills the fixture with
// that package.
struct PackageGoldenCase
{
    const char *name;
    std::function<void(PinPackageFixture &)> fill;
};

// Builds the golden path under dataPath; for example, name "grid" with suffix "styles" gives
// pin_package/goldens/grid_styles.json.
QString pinPackageGolden(const char *name, const char *suffix)
{
    return dataPath(QStringLiteral("pin_package/goldens/%1_%2.json")
                        .arg(QString::fromLatin1(name), QString::fromLatin1(suffix)));
}

// These are the port-pin names that testPortName builds for the port pads of the fixtures: pin
// 15's pads (1, 2), pad 6 of the sixteen-pin package (0, 6), the grid's pad G (2, 0) and the
// golden module's pad G (3, 1). shapeStyles treats them as used.
const std::unordered_set<std::string> goldenUsedPins { "ioss[0].port_1_pin[2]",
                                                       "ioss[0].port_0_pin[6]",
                                                       "ioss[0].port_2_pin[0]",
                                                       "ioss[0].port_3_pin[1]" };

} // namespace

class PinPackageGoldenTest : public ::testing::TestWithParam<PackageGoldenCase>
{
};

TEST_P(PinPackageGoldenTest, MatchesTheDerivedDrawing)
{
    PinPackageFixture fixture;
    GetParam().fill(fixture);
    // Every case uses the device name "SYN", so the golden drawings contain that title.
    const auto generator = makePackageDiagram(fixture.build(), "SYN");
    ASSERT_NE(generator, nullptr);
    const KvSchematicData data(generator->schematicData(), generator->styles(),
                               generator->shapeStyles(goldenUsedPins));
    // The serialiser's output has no trailing newline and the golden files end with one, so one is
    // appended before the comparison.
    EXPECT_EQ(schematicToJson(data) + "\n",
              readAll(pinPackageGolden(GetParam().name, "drawing")).toStdString());
    EXPECT_EQ(schematicStylesToJson(data) + "\n",
              readAll(pinPackageGolden(GetParam().name, "styles")).toStdString());
    // Shape styles are sorted before the comparison, so the golden file does not depend on the
    // order in which the generator emits them.
    EXPECT_EQ(sortedShapeStyles(data.shapeStyles),
              readShapeStyles(pinPackageGolden(GetParam().name, "shape_styles")));
}

INSTANTIATE_TEST_SUITE_P(
    Packages, PinPackageGoldenTest,
    ::testing::Values(
        PackageGoldenCase { "outer", [](PinPackageFixture &f) { fillSixteenPins(f, 0); } },
        PackageGoldenCase { "inner", [](PinPackageFixture &f) { fillSixteenPins(f, 1); } },
        PackageGoldenCase { "two_sided", fillTwoSided }, PackageGoldenCase { "grid", fillGrid },
        PackageGoldenCase { "module", fillGoldenModule }),
    [](const ::testing::TestParamInfo<PackageGoldenCase> &info) {
        // Each test instance is named after its case's name field, which is also its golden file
        // stem.
        return std::string(info.param.name);
    });
