// The diagram fixture as a generator makes it, painted in its "unused"
// looks (no resource in use) and kept as an artefact to look at.
#include "common/KvSchematicPainter.h"
#include "common/KvTestArtifacts.h"
#include "common/KvTestUtil.h"

#include "config_toolkit/schematic/KvSchematicGenerator.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit::schematic;

namespace {

QString paintData(const char *name)
{
    return kvtest::dataPath(QStringLiteral("schematic/diagram/") + QString::fromLatin1(name));
}

TEST(SchematicPaint, DiagramInItsUnusedLooks)
{
    // Nothing wounded: the whole drawing, moved by (-90, -20).
    auto loaded = KvSchematicGenerator::loadSchematicData(
        paintData("shapes.xml"), paintData("instances.xml"), paintData("table.txt"),
        [](int number, int index) {
            return "ioport[" + std::to_string(number) + "].pin[" + std::to_string(index) + "]";
        },
        [](std::string) { return false; });
    ASSERT_TRUE(loaded.hasValue()) << loaded.error().message().toStdString();
    const IKvSchematicGenerator &generator = *loaded.value();
    const KvSchematicData data(generator.schematicData(), generator.styles(),
                               generator.shapeStyles({}));
    const kvtest::KvSchematicPainter painter(data, data.shapeStyles);
    const QImage image = painter.paint();
    const QString path =
        kvtest::saveArtifactImage(image, QStringLiteral("schematic/diagram_unused.png"));
    EXPECT_GT(QFileInfo(path).size(), 0);

    // Inside U_PLL's rectangle (10, 20)-(70, 60) and the pin's circle
    // centred at (5, 95): an idle component is white.
    EXPECT_EQ(image.pixelColor(painter.pixelAt(15, 55)), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(image.pixelColor(painter.pixelAt(5, 95)), QColor(0xFF, 0xFF, 0xFF));
    // The three solder dots at (130, 30) are grey when their wires are idle.
    EXPECT_EQ(image.pixelColor(painter.pixelAt(130, 30)), QColor(0x80, 0x80, 0x80));
    // Nothing is drawn between the rectangle and the pin.
    EXPECT_EQ(image.pixelColor(painter.pixelAt(40, 80)), kvtest::KvSchematicPainter::background());
}

} // namespace
