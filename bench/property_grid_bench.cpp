// The sensing property grid over every widget's property table of a
// configuration of 8 and of 128 widgets (every widget type in turn), built
// with the model's own API. For each widget the grid shows its table (the
// tree rebuilt and expanded), is painted as a window shows it, and every
// cell is asked each role a view or its delegates read. The two sizes run
// interleaved in pairs; the program prints the median time and per-widget
// cost per size and the median of the per-pair ratios of the per-widget cost
// at 128 widgets to that at 8, which should stay within 1.5x (the grid's
// work per table does not depend on the rest of the configuration).
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/widgets/KvPropertyGrid.h"
#include "palpix/widgets/KvPropertyModel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace orvo;
using namespace orvo::palpix;

namespace {

constexpr int kPairs = 9;
constexpr double kTarget = 1.5;
constexpr int kSmall = 8;
constexpr int kLarge = 128;

const int kRoles[] = {
    Qt::DisplayRole, Qt::DecorationRole, Qt::EditRole,       Qt::ToolTipRole,
    Qt::FontRole,    Qt::BackgroundRole, Qt::ForegroundRole, Qt::CheckStateRole
};

// A configuration of `widgets` widgets, the types taken in turn.
std::unique_ptr<KvConfiguration> configuration(int widgets)
{
    static const KvEnum::WidgetType types[] = {
        KvEnum::WidgetType::SCV_BUTTON,    KvEnum::WidgetType::LINEAR_SLIDER,
        KvEnum::WidgetType::RADIAL_SLIDER, KvEnum::WidgetType::SCV_MATRIX_BUTTONS,
        KvEnum::WidgetType::SCV_TOUCHPAD,  KvEnum::WidgetType::PROXIMITY,
        KvEnum::WidgetType::MCV_BUTTON,    KvEnum::WidgetType::MCV_MATRIX_BUTTONS,
        KvEnum::WidgetType::MCV_TOUCHPAD,
    };
    auto result = std::make_unique<KvConfiguration>(2, 0);
    for (int i = 0; i < widgets; ++i) {
        result->widgetSet()->addWidget(types[i % (sizeof types / sizeof *types)],
                                       QStringLiteral("W%1").arg(i));
    }
    result->refreshWidgets();
    result->updateAllProperties(false);
    return result;
}

struct Scene
{
    explicit Scene(int widgets) : config(configuration(widgets))
    {
        grid.resize(480, 640);
        grid.show();
    }
    std::unique_ptr<KvConfiguration> config;
    common::KvPropertyGrid grid { nullptr };
    QImage image { 480, 640, QImage::Format_ARGB32_Premultiplied };
};

std::map<int, std::unique_ptr<Scene>> &scenes()
{
    static std::map<int, std::unique_ptr<Scene>> all;
    return all;
}

// The grid shows each widget's table in turn.
void showEveryTable(Scene &scene)
{
    const common::KvPropertyModel *model = scene.grid.model();
    for (KvWidget *widget : scene.config->widgetSet()->objects()) {
        scene.grid.setProperties(&widget->properties());
        {
            QPainter painter(&scene.image);
            scene.grid.render(&painter);
        }
        int cells = 0;
        for (int g = 0; g < model->rowCount(); ++g) {
            const QModelIndex group = model->index(g, 0);
            for (int r = -1; r < model->rowCount(group); ++r) {
                for (int column = 0; column < 2; ++column) {
                    const QModelIndex index =
                        r < 0 ? model->index(g, column) : model->index(r, column, group);
                    for (int role : kRoles)
                        benchmark::DoNotOptimize(model->data(index, role));
                    benchmark::DoNotOptimize(model->flags(index));
                    ++cells;
                }
            }
        }
        benchmark::DoNotOptimize(cells);
    }
    scene.grid.setProperties(nullptr);
}

void BM_PropertyGrid(benchmark::State &state)
{
    const int widgets = int(state.range(0));
    Scene &scene = *scenes().at(widgets);
    for (auto _ : state)
        showEveryTable(scene);
    state.counters["widgets"] = widgets;
}

int iterations(int widgets) { return widgets == kSmall ? 32 : 2; }

using kvbench::median;
using kvbench::TimeReporter;

} // namespace

int main(int argc, char **argv)
{
    // Windows are painted off screen, whatever the session offers.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kvbench::retainFreedMemory();
    for (const int widgets : { kSmall, kLarge }) {
        scenes()[widgets] = std::make_unique<Scene>(widgets);
        showEveryTable(*scenes()[widgets]); // warm up: images, fonts, caches
    }
    kvbench::registerSizePairs("BM_PropertyGrid", BM_PropertyGrid, kPairs, kSmall, kLarge,
                               iterations);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const kvbench::SizePairs pairs =
        kvbench::sizePairs(reporter, "BM_PropertyGrid", kPairs, kSmall, kLarge, iterations);
    if (pairs.growth.empty()) {
        scenes().clear();
        benchmark::Shutdown();
        return 0;
    }
    std::printf("| widgets | all tables ms | per widget ms |\n");
    for (const int widgets : { kSmall, kLarge }) {
        const double t = median(pairs.times.at(widgets));
        std::printf("| %d | %.2f | %.3f |\n", widgets, t * 1e3, t / widgets * 1e3);
    }
    const double perWidget = median(pairs.growth);
    std::printf("per-widget grid cost at 128 widgets against 8: %.2fx (%s)\n", perWidget,
                perWidget <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");
    scenes().clear();
    benchmark::Shutdown();
    return 0;
}
