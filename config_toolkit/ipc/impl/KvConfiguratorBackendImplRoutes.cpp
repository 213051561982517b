// The operations on a device's resource categories, routes and aliases, and
// the move of personalities to the locations their aliases have in another
// design file.

#include "KvConfiguratorBackendImpl.h"

#include "KvBackendLocationRecords.h"
#include "KvBackendResults.h"
#include "KvBackendRouteRecords.h"

#include "config_toolkit/config_hw/IKvDesignManager.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

namespace {

// What the other design says of one device: each alias with the location
// that carries it and the lock reason of the personality there. An alias
// that several locations carry ends with the last of them in location order.
config_hw::KvDeviceResourceMoves movesOfDevice(config_hw::IKvDesignManager &other,
                                               const QString &deviceId)
{
    config_hw::KvDeviceResourceMoves moves;
    moves.device = other.device(deviceId);
    // A copy: looking personalities up re-evaluates the device, which must
    // not pull the table from under the walk.
    const config_hw::KvAliasTable aliasTable = other.aliasTable(deviceId);
    for (const auto &entry : aliasTable) {
        if (entry.second.isEmpty())
            continue;
        QString lockReason;
        const KvResultOrError<personalities::KvPersonality *> found =
            other.personalityAt(deviceId, entry.first, true);
        if (found.hasValue() && found.value())
            lockReason = found.value()->lockReason();
        for (const QString &alias : entry.second)
            moves.moves[alias] = config_hw::KvResourceMove { entry.first, lockReason };
    }
    return moves;
}

} // namespace

void KvConfiguratorBackendImpl::getResourceCategories(
    std::vector<ipc::KvHwResourceCategory> &_return, const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager)
            return;
        for (const devicedb::KvResourceCategory &category :
             designManager->resourceCategories(fromUtf8(deviceId))) {
            const ipc::KvHwResourceCategory record = toIpcHwResourceCategory(category);
            const bool known = std::any_of(_return.begin(), _return.end(),
                                           [&record](const ipc::KvHwResourceCategory &held) {
                                               return sameIpcCategory(held, record);
                                           });
            if (!known)
                _return.push_back(record);
        }
    });
}

void KvConfiguratorBackendImpl::getRoutes(ipc::KvRouteResult &_return, const std::string &deviceId)
{
    runWithErr(_return.error, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager) {
            _return.error = noDesignFileOpenErr();
            return;
        }
        const config_hw::KvDesignRouteResult routes = designManager->routes(fromUtf8(deviceId));
        _return.error = toKvErr(routes.error, ipc::KvErrType::UNSPECIFIED);
        // A failed query may still bring routes: they are handed on.
        for (const config_hw::KvDesignRoute &route : routes.routes)
            _return.routes.push_back(toIpcRoute(route));
    });
}

void KvConfiguratorBackendImpl::updateRoute(ipc::KvErr &_return, const ipc::KvRouteUpdate &update,
                                            const std::string &deviceId)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        _return = designManager
            ? toKvErr(designManager->updateRoute(fromUtf8(deviceId), toEngineRouteUpdate(update)),
                      ipc::KvErrType::UNSPECIFIED)
            : noDesignFileOpenErr();
    });
}

void KvConfiguratorBackendImpl::moveResourcesFromDesign(ipc::KvErr &_return,
                                                        const std::string &path)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager) {
            _return = noDesignFileOpenErr();
            return;
        }
        if (!context || !designManagerFactory)
            throw std::logic_error("the handler has no services to read another design with");
        // The other file is only read: no lock file is taken for it, its
        // library hint is not followed, and nothing of it is ever saved.
        KvResultOrError<std::unique_ptr<projmgmt::KvDesignFile>> opened =
            projmgmt::KvDesignFile::open(QFileInfo(fromUtf8(path)), *context);
        if (opened.error().isError()) {
            _return = toKvErr(opened.error(), ipc::KvErrType::UNSPECIFIED);
            return;
        }
        std::unique_ptr<config_hw::IKvDesignManager> other;
        std::vector<config_hw::KvDeviceResourceMoves> moves;
        try {
            other = designManagerFactory->create(std::move(opened.value()));
            for (const QString &deviceId : other->deviceIds())
                moves.push_back(movesOfDevice(*other, deviceId));
        } catch (const std::exception &e) {
            _return = exceptionToKvErr(e);
            return;
        }
        _return = toKvErr(designManager->moveResources(moves), ipc::KvErrType::UNSPECIFIED);
    });
}

void KvConfiguratorBackendImpl::setAliases(ipc::KvErr &_return, const std::string &location,
                                           const std::string &deviceId,
                                           const std::vector<std::string> &aliases)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager) {
            _return = noDesignFileOpenErr();
            return;
        }
        // The manager would keep aliases for any text and write them into
        // the design file, which would then no longer open: a location that
        // does not parse is refused with the parser's message.
        try {
            fitter::fitlib::KvFitChipLocation::fromString(fromUtf8(location));
        } catch (const fitter::fitlib::KvFitChipLocationParseException &e) {
            _return = toKvErr(KvError::fromException(e), ipc::KvErrType::UNSPECIFIED);
            return;
        }
        _return = toKvErr(KvError::success(), ipc::KvErrType::UNSPECIFIED);
        QStringList list;
        for (const std::string &alias : aliases)
            list << fromUtf8(alias);
        designManager->setAliases(fromUtf8(deviceId), fromUtf8(location), list);
    });
}

void KvConfiguratorBackendImpl::getAliases(std::vector<std::string> &_return,
                                           const std::string &location, const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager)
            return;
        std::vector<std::string> aliases;
        for (const QString &alias : designManager->aliases(fromUtf8(deviceId), fromUtf8(location)))
            aliases.push_back(toUtf8(alias));
        _return = std::move(aliases);
    });
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
