#pragma once

// Stand-ins for what the fitter reads and calls: a code generator that
// records what it is handed, a validator and an evaluator with settable
// answers and call counts, a connectivity that counts port resolution's
// reads, and a device that puts them together over a chip model.

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvError.h"
#include "config_toolkit/config_hw/KvDesignConnectivity.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/fitter/IKvCodeGen.h"
#include "config_toolkit/fitter/IKvDesignValidator.h"
#include "config_toolkit/fitter/IKvFitterConnectivity.h"
#include "config_toolkit/fitter/IKvFitterDevice.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/fitter/router/KvRoutingGraph.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QRegularExpression>

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fittertest {

using namespace orvo::config_toolkit;

// SYN-1 read through the cache, its architecture view given one resource
// category over every block: SYN-1's own view names none, and the evaluator
// evaluates the personalities of the categories only. The caller owns the
// device; null (with a test failure) when it cannot be read.
inline devicedb::KvDcDevice *
fitterLoadSyn1WithEveryBlockCategory(devicedb::KvDeviceDataCache &cache)
{
    auto created = devicedb::createDcDevice(
        QDir(kvtest::dataPath(QStringLiteral("chip_builder/devices/synth/dies1/SYN-1"))), &cache);
    if (!created.hasValue()) {
        ADD_FAILURE() << created.error().message().toStdString();
        return nullptr;
    }
    devicedb::KvDcDevice *device = created.value().release();
    auto view = devicedb::readVantryArchView(device->archViewPath, false);
    if (!view.hasValue()) {
        ADD_FAILURE() << view.error().message().toStdString();
        delete device;
        return nullptr;
    }
    std::shared_ptr<devicedb::KvZuvVantryArchView> withCategory = view.value();
    devicedb::KvResourceCategory every;
    every.fileName = QStringLiteral("blocks");
    every.displayName = QStringLiteral("Blocks");
    withCategory->categories.push_back({ every, QRegularExpression(QStringLiteral(".*")) });
    cache.getOrLoad<devicedb::KvZuvVantryArchView>(
        device->archViewPath, false, [withCategory](const QString &, bool) {
            return KvResultOrError<std::shared_ptr<devicedb::KvZuvVantryArchView>>(withCategory);
        });
    return device;
}

// Keeps the routes and notices of the last generate() and answers
// `answer` (success: no files).
class FitterRecordingCodeGen : public config_hw::codegen::IKvCodeGen
{
public:
    KvResultOrError<std::vector<QFileInfo>>
    generate(const config_hw::codegen::KvRoutesByDevice &routesByDevice,
             const std::vector<KvDesignNotice> &noticeList) override
    {
        ++generateCalls;
        routes = routesByDevice;
        notices = noticeList;
        if (answer.isError())
            return answer;
        return std::vector<QFileInfo>();
    }
    KvError clean() override
    {
        ++cleanCalls;
        return KvError::success();
    }

    int generateCalls = 0;
    int cleanCalls = 0;
    config_hw::codegen::KvRoutesByDevice routes;
    std::vector<KvDesignNotice> notices;
    KvError answer = KvError::success();
};

// Answers `noticeList` as it stands.
class FitterFakeValidator : public validation::IKvDesignValidator
{
public:
    std::vector<KvDesignNotice> &notices() override
    {
        ++noticesCalls;
        return noticeList;
    }
    void reset() override { ++resetCalls; }

    std::vector<KvDesignNotice> noticeList;
    int noticesCalls = 0;
    int resetCalls = 0;
};

// An evaluator of no personalities: notices() and evaluateAll() answer
// `noticeList` and are counted; markDirty() (and personalityModified())
// emit markedDirty().
class FitterFakeEvaluator : public personalities::IKvPersonalityEvaluator
{
public:
    std::vector<KvDesignNotice> notices() override
    {
        ++noticesCalls;
        return noticeList;
    }
    projmgmt::KvDesignFileElementPersonalities *designPersonalities() override { return nullptr; }
    std::vector<KvDesignNotice> evaluateAll() override { return notices(); }
    personalities::KvPersonality *personalityAt(const QString &) override { return nullptr; }
    const PersonalityTable &personalitiesByLocation() override { return table; }
    expressions::IKvExprContext *contextChain(const personalities::KvPersonality *, bool) override
    {
        return nullptr;
    }
    void markDirty() override { emit markedDirty(); }
    void personalityModified(const personalities::KvPersonality *, bool) override { markDirty(); }
    void clearEvaluationCaches() override { }
    void forgetPersonality(const personalities::KvPersonality *) override { }

    std::vector<KvDesignNotice> noticeList;
    int noticesCalls = 0;
    PersonalityTable table;
};

// The design connectivity stand-in (`design`, filled by the test) behind a
// layer that counts nets() reads, one per port resolution, and can throw
// from them.
class FitterCountingConnectivity : public fitter::IKvFitterConnectivity
{
public:
    std::unordered_set<const projmgmt::KvDesignFileNetData *> nets() const override
    {
        ++netsCalls;
        if (throwOnNets)
            throw std::runtime_error("connectivity unreadable");
        return design.nets();
    }
    std::unordered_set<const projmgmt::KvDesignFileMuxData *> muxSelections() const override
    {
        return design.muxSelections();
    }
    QString allowedIpOf(const QString &terminal) const override
    {
        return design.allowedIpOf(terminal);
    }
    const projmgmt::KvDesignFileLockedRouteData *
    lockedRouteFor(const std::set<fitter::fitlib::KvFitChipLocation> &terminals) const override
    {
        return design.lockedRouteFor(terminals);
    }

    config_hw::KvDesignConnectivity design;
    mutable int netsCalls = 0;
    bool throwOnNets = false;
};

// A device over a chip model (none: an empty chip) with the routing graph
// built from it and the fakes above.
class FitterFakeDevice : public fitter::IKvFitterDevice
{
public:
    FitterFakeDevice(const std::string &deviceId, const QString &partNumber,
                     std::unique_ptr<fitter::fitlib::KvResourceHierarchy> hierarchy = nullptr)
        : id(deviceId), chip(hierarchy ? std::move(hierarchy)
                                       : std::make_unique<fitter::fitlib::KvResourceHierarchy>(
                                           QStringLiteral("empty"))),
          graph(std::make_unique<fitter::router::KvRoutingGraph>(chip->root()))
    {
        data.deviceId = QString::fromStdString(id);
        data.partNumber = partNumber;
        data.chip = chip.get();
        data.routingGraph = graph.get();
    }

    const std::string &deviceId() const override { return id; }
    const fitter::KvFitterChipData &chipData() const override { return data; }
    const fitter::IKvFitterConnectivity &connectivity() const override { return links; }
    personalities::IKvPersonalityEvaluator &evaluator() override { return eval; }
    validation::IKvDesignValidator &validator() override { return checks; }

    std::string id;
    std::unique_ptr<fitter::fitlib::KvResourceHierarchy> chip;
    std::unique_ptr<fitter::router::KvRoutingGraph> graph;
    fitter::KvFitterChipData data;
    FitterCountingConnectivity links;
    FitterFakeEvaluator eval;
    FitterFakeValidator checks;
};

} // namespace fittertest
