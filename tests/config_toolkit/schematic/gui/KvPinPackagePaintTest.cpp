// The five test packages of the golden drawings, painted with the golden's
// pins in use and kept as artefacts to look at.
#include "common/KvSchematicPainter.h"
#include "common/KvTestArtifacts.h"
#include "config_toolkit/schematic/KvPinPackageFixtures.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::config_toolkit::schematic;

namespace {

struct PackagePaintCase
{
    const char *name;
    // Fills the fixture's pins before `build()` turns them into a package.
    std::function<void(kvtest::PinPackageFixture &)> fill;
};

class PackagePaint : public ::testing::TestWithParam<PackagePaintCase>
{
};

TEST_P(PackagePaint, PackageWithPinsInUse)
{
    kvtest::PinPackageFixture fixture;
    GetParam().fill(fixture);
    // The generator is dereferenced below, so a null result must end the test at once.
    const auto generator = kvtest::makePackageDiagram(fixture.build(), "SYN");
    ASSERT_NE(generator, nullptr);
    // The four pin names passed to `shapeStyles` are painted in their in-use looks; every other
    // pin keeps its unused look.
    const KvSchematicData data(generator->schematicData(), generator->styles(),
                               generator->shapeStyles({ "ioss[0].port_1_pin[2]",
                                                        "ioss[0].port_0_pin[6]",
                                                        "ioss[0].port_2_pin[0]",
                                                        "ioss[0].port_3_pin[1]" }));
    const kvtest::KvSchematicPainter painter(data, data.shapeStyles);
    const QString path = kvtest::saveArtifactImage(
        painter.paint(),
        QStringLiteral("schematic/package_%1.png").arg(QString::fromLatin1(GetParam().name)));
    // Only checks that a non-empty image was written; the drawing itself is there to be looked at.
    EXPECT_GT(QFileInfo(path).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Packages, PackagePaint,
    ::testing::Values(
        PackagePaintCase { "outer", [](kvtest::PinPackageFixture &f) { kvtest::fillSixteenPins(f, 0); } },
        PackagePaintCase { "inner", [](kvtest::PinPackageFixture &f) { kvtest::fillSixteenPins(f, 1); } },
        PackagePaintCase { "two_sided", kvtest::fillTwoSided },
        PackagePaintCase { "grid", kvtest::fillGrid },
        PackagePaintCase { "module", kvtest::fillGoldenModule }),
    [](const ::testing::TestParamInfo<PackagePaintCase> &info) {
        // The case name becomes the test-name suffix, so each one must contain only letters,
        // digits or underscores, as "two_sided" does.
        return std::string(info.param.name);
    });

} // namespace
