/*
 * Draws a ball-grid package. generate rejects grids past maxColumns or maxRows and sizes the grid
 * from a pitch of spacing plus 80 per row and column. drawFrame adds the body, the title, the row
 * letters and the column numbers, and the legend goes below. Each pin's position, such as B7 or
 * AB12, is split into a row looked up in gridRowLabels and a column number. The pin gets a ball
 * and a name text there, and one component ties both shape ids to the pin's port resource names.
 */
#include "KvPinPackageGeneratorGrid.h"

#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/zuv_arch/KvHwPins.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

namespace orvo::config_toolkit::schematic {

using zuv_arch::KvHwPackagePin;

// Built once, on the first call, and shared by drawFrame and generate; a row's index is its
// position in this list.
const std::vector<std::string> &gridRowLabels()
{
    static const std::vector<std::string> labels {
        "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "J",  "K",  "L",  "M",  "N",  "P",
        "R",  "T",  "U",  "V",  "W",  "Y",  "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH",
        "AJ", "AK", "AL", "AM", "AN", "AP", "AR", "AT", "AU", "AV", "AW", "AY"
    };
    return labels;
}

// Names of up to five characters keep size 22, and longer ones shrink as 120/n with a floor of
// 0.1. For example, n = 6 gives 20 and n = 10 gives 12, while n = 0 stays 22 with no division.
double ballLabelFontSize(int n)
{
    if (n <= 5)
        return 22;
    return std::max(120.0 / n, 0.1);
}

std::unique_ptr<KvShapeText> KvPinPackageGeneratorGrid::makeLabel(const std::string &text,
                                                                  double x, double y,
                                                                  int horizontalAlignment,
                                                                  int verticalAlignment,
                                                                  int orientation)
{
    auto label = std::make_unique<KvShapeText>(
        newId(), std::string(), 0, std::string(), x, y, text,
        KvHorizontalAlignment(horizontalAlignment), KvVerticalAlignment(verticalAlignment),
        KvTextOrientation(orientation), 48, -1);
    applyLabelStyle(*label);
    return label;
}

std::unique_ptr<KvShapeEllipse> KvPinPackageGeneratorGrid::makeBall(const KvHwPackagePin &pin,
                                                                    double x, double y,
                                                                    double radius)
{
    std::string tooltip = pinTooltip(pin);
    auto ball =
        std::make_unique<KvShapeEllipse>(newId(), std::move(tooltip), 0, std::string(), x, y, radius);
    applyPinStyle(*ball, pinColor(pin));
    return ball;
}

std::unique_ptr<KvShapeText>
KvPinPackageGeneratorGrid::makeBallLabel(const std::string &name, double x, double y,
                                         int horizontalAlignment, int verticalAlignment,
                                         int orientation, double extent)
{
    std::string text;
    int n = 0;
    // The size counts the bytes of the std::string, not characters.
    if (name.size() <= 10) {
        text = name;
        n = int(name.size());
    } else {
        // A long name is broken after each underscore, one part a line.
        const QStringList parts = QString::fromStdString(name).split(QLatin1Char('_'));
        QString joined;
        int longest = 0;
        for (const QString &part : parts) {
            // Each underscore stays at the end of its line, so GPIO_BANK_A_CLK becomes the four
            // lines GPIO_, BANK_, A_ and CLK.
            if (!joined.isEmpty())
                joined += QLatin1String("_\n");
            joined += part;
            longest = std::max(longest, int(part.size()));
        }
        text = joined.toStdString();
        // Longest part plus the number of parts: the example above gives 4 + 4 = 8 and so size 15.
        // A 12-character name with no underscore is one part, giving 13.
        n = longest + int(parts.size());
    }
    return makePinText(text, ballLabelFontSize(n), x, y, horizontalAlignment, verticalAlignment,
                       orientation, extent);
}

void KvPinPackageGeneratorGrid::drawFrame(ShapeList &shapes, double gridWidth, double gridHeight)
{
    const std::pair<int, int> dimensions = package().dimensions();
    const double pitch = spacing + 80;
    shapes.push_back(makeBody(0, 60, gridWidth, gridHeight));
    shapes.push_back(makeTitle(gridWidth / 2, gridHeight + spacing + 60,
                               int(KvHorizontalAlignment::CENTER), int(KvVerticalAlignment::TOP),
                               int(KvTextOrientation::LEFT_RIGHT)));
    const std::vector<std::string> &rowLabels = gridRowLabels();
    const int labelledRows = std::min<int>(dimensions.second, int(rowLabels.size()));
    for (int i = 0; i < labelledRows; ++i)
        shapes.push_back(makeLabel(rowLabels[std::size_t(i)], gridWidth + spacing,
                                   pitch * i + spacing + 100, int(KvHorizontalAlignment::LEFT),
                                   int(KvVerticalAlignment::MIDDLE),
                                   int(KvTextOrientation::LEFT_RIGHT)));
    // Number i sits at the same x as the balls of column i, so column 1 is labelled at the right.
    // Its bottom-aligned text ends spacing above the body's top at y 60.
    for (int i = 1; i <= dimensions.first; ++i)
        shapes.push_back(makeLabel(std::to_string(i), gridWidth - pitch * i + 40, 60 - spacing,
                                   int(KvHorizontalAlignment::CENTER),
                                   int(KvVerticalAlignment::BOTTOM),
                                   int(KvTextOrientation::LEFT_RIGHT)));
}

std::unique_ptr<KvSchematicContent> KvPinPackageGeneratorGrid::generate()
{
    const std::pair<int, int> dimensions = package().dimensions();
    // Checked before any shape is made, so an oversize grid produces nothing.
    if (dimensions.first > maxColumns || dimensions.second > maxRows)
        throw std::runtime_error("The grid has more rows or columns than can be drawn.");
    const double pitch = spacing + 80;
    // For example, 3 columns give 3(spacing + 80) + spacing: 80 for each ball, with spacing
    // between and around them.
    const double gridWidth = pitch * dimensions.first + spacing;
    const double gridHeight = pitch * dimensions.second + spacing;

    ShapeList shapes;
    drawFrame(shapes, gridWidth, gridHeight);
    drawLegend(gridWidth / 2, gridHeight + 150, shapes);

    const std::vector<std::string> &rowLabels = gridRowLabels();
    std::vector<KvSchematicComponent> components;
    for (const KvHwPackagePin &pin : package().pins()) {
        // A position needs a row letter and at least one more character; shorter ones get no ball.
        if (pin.position.size() < 2)
            continue;
        // A digit in second place gives a one-letter row (B7 has row B); otherwise the row takes
        // two characters (AB12 has row AB).
        const int rowLength = pin.position.at(1).isDigit() ? 1 : 2;
        const std::string rowText = pin.position.left(rowLength).toStdString();
        const auto row = std::find(rowLabels.begin(), rowLabels.end(), rowText);
        // A row not in the list gives -1, which puts the ball one pitch above the first row.
        const double rowIndex = row == rowLabels.end() ? -1 : double(row - rowLabels.begin());
        const double column = pin.position.mid(rowLength).toInt(); // 0 when no number
        // Column c is centred pitch times c minus 40 from the body's right edge. The 40-radius
        // ball of column 1 ends spacing short of that edge, and column 0 lands just outside it.
        const double x = gridWidth - pitch * column + 40;
        // The top of a row-0 ball is spacing below the body's top at y 60.
        const double y = pitch * rowIndex + spacing + 100;
        std::unique_ptr<KvShape> ball = makeBall(pin, x, y, 40);
        std::unique_ptr<KvShape> text =
            makeBallLabel(pin.name.toStdString(), x, y, int(KvHorizontalAlignment::CENTER),
                          int(KvVerticalAlignment::MIDDLE), int(KvTextOrientation::LEFT_RIGHT), 80);
        std::vector<std::string> resources = portPinNames(pin);
        // The ids are read here, before the shapes are moved into the list below.
        components.emplace_back(newId(), std::vector<std::string> { ball->id, text->id },
                                std::move(resources), std::string(), false);
        shapes.push_back(std::move(ball));
        shapes.push_back(std::move(text));
    }
    return std::make_unique<KvSchematicContent>(std::move(components),
                                                std::vector<KvSchematicWire>(), std::move(shapes));
}

} // namespace orvo::config_toolkit::schematic
