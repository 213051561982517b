#include "KvDeviceChipCreation.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDieViews.h"
#include "config_toolkit/devicedb/KvWoundedResources.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"

#include <QCoreApplication>
#include <QMessageLogger>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using fitter::fitlib::KvResourceHierarchy;
using fitter::fitlib::fitchipbuilder::KvFitChipBuilderException;
using fitter::fitlib::fitchipbuilder::KvFitChipBuildResult;

std::unique_ptr<KvResourceHierarchy> makeEmptyResourceHierarchy()
{
    return std::make_unique<KvResourceHierarchy>(QStringLiteral("empty"));
}

KvFitChipBuildResult makeEmptyFitChip(const devicedb::KvDcDevice &device)
{
    KvFitChipBuildResult result;
    result.wounded = devicedb::buildWoundedResources(device);
    result.annotations = fitter::fitlib::KvFitChipAnnotations();
    result.chip = makeEmptyResourceHierarchy();
    return result;
}

KvFitChipBuildResult createFitChip(const devicedb::KvDcDevice &device)
{
    // Without a die view there is nothing to build from; the loader's
    // message would only repeat what opening the device already said.
    if (!devicedb::getOrLoadNabroDieView(device).hasValue())
        return makeEmptyFitChip(device);
    try {
        return fitter::fitlib::fitchipbuilder::buildFitChip(device);
    } catch (const KvFitChipBuilderException &e) {
        KvFitChipBuildResult empty = makeEmptyFitChip(device);
        // The builder's messages are UTF-8 (paths of the device library).
        const QString message =
            QCoreApplication::translate("KvDeviceDesign",
                                        "Error creating a chip for %1. %2 The installed version "
                                        "of the Merolith (ZUV) may be out of date.")
                .arg(device.name, QString::fromUtf8(e.what()));
        QMessageLogger().info("%s", qUtf8Printable(message));
        return empty;
    }
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
