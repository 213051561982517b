// The reserved-resources list lies beside the design file and is written by
// hand: whatever it holds, reading it never crashes, every problem is a read
// error of a known kind that becomes one error notice owned by the list, and
// a block is never reported available.
#include "config_toolkit/config_hw/KvLockedResourcesManager.h"

#include "KvFuzzInputFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("kvreservedresources.list"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &input = kvfuzz::writeInputFile(data, size);
    const config_hw::KvLockedResourcesManager manager(QFileInfo(input).absoluteDir());
    if (manager.listPath() != QFileInfo(input).absoluteFilePath())
        abort();

    for (const KvError &error : manager.readErrors()) {
        const QString &message = error.message();
        if (error.code != -1)
            abort();
        if (!message.startsWith(QLatin1String("Resource is not under a device entry.\n"))
            && !message.startsWith(QLatin1String("Invalid resource entry.\nText: ")))
            abort();
        if (!message.contains(manager.listPath()))
            abort();
    }

    std::vector<KvDesignNotice> notices;
    manager.addNotices(notices, {});
    if (notices.size() != manager.readErrors().size())
        abort();
    for (const KvDesignNotice &notice : notices) {
        if (notice.severity != 0
            || notice.ownerPathDisplay != QLatin1String("kvreservedresources.list"))
            abort();
    }

    // Every reserved routing resource of a few devices is found again, with
    // the device id asked in other letters.
    for (const char *device : { "dev[0]", "DEV[1]", "a[0]", "[0]" }) {
        for (const config_hw::KvRoutingResourceId &id : manager.reservedRoutingResources(device)) {
            if (manager.routingResourceReservation(QString::fromLatin1(device).toUpper(), id)
                    .first.isEmpty())
                abort();
        }
        const boost::optional<bool> available =
            manager.blockAvailability(device, fitter::fitlib::KvFitChipLocation("blk", 0));
        if (available && *available)
            abort();
    }
    return 0;
}
