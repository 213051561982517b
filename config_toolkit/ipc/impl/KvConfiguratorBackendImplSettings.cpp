/*
 * Reads and writes the open design's per-configurator settings and custom data blocks, converting
 * UTF-8 std::string to QString and back at the IPC boundary. Every call takes the recursive mutex
 * before it touches designManager. With no design open, the getters leave the out-parameter as the
 * caller passed it, and the setters return noDesignFileOpenErr without changing anything. A
 * setting carries a value text and a type text; custom data is a map from block name to text.
 */
#include "KvConfiguratorBackendImpl.h"

#include "KvBackendResults.h"

#include "config_toolkit/config_hw/IKvDesignManager.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

void KvConfiguratorBackendImpl::getConfiguratorSettings(
    std::map<std::string, ipc::KvTypedValue> &_return, const std::string &configuratorName)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        if (!designManager)
            return;
        // Each setting is a name paired with a pair of value text and type text.
        for (const auto &setting :
             designManager->configuratorSettings(fromUtf8(configuratorName))) {
            // operator[] creates or overwrites the entry, so a setting whose name is already in
            // the caller's map replaces the entry the caller put there.
            ipc::KvTypedValue &value = _return[toUtf8(setting.first)];
            value.value = toUtf8(setting.second.first);
            value.type = toUtf8(setting.second.second);
        }
    });
}

void KvConfiguratorBackendImpl::setConfiguratorSetting(ipc::KvErr &_return,
                                                       const std::string &configuratorName,
                                                       const std::string &settingName,
                                                       const std::string &value,
                                                       const std::string &type)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        // The manager's KvError becomes the IPC result; with no design open, nothing is stored.
        _return = designManager
            ? toKvErr(designManager->setConfiguratorSetting(fromUtf8(configuratorName),
                                                            fromUtf8(settingName), fromUtf8(value),
                                                            fromUtf8(type)),
                      ipc::KvErrType::UNSPECIFIED)
            : noDesignFileOpenErr();
    });
}

void KvConfiguratorBackendImpl::getConfiguratorCustomData(
    std::map<std::string, std::string> &_return, const std::string &configuratorName)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        // No design open: the caller's map comes back unchanged, without an error.
        if (!designManager)
            return;
        // An entry the caller passed in stays.
        for (const auto &block : designManager->configuratorCustomData(fromUtf8(configuratorName)))
            _return.emplace(toUtf8(block.first), toUtf8(block.second));
    });
}

void KvConfiguratorBackendImpl::setConfiguratorCustomData(ipc::KvErr &_return,
                                                          const std::string &configuratorName,
                                                          const std::string &blockName,
                                                          const std::string &data)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        // The block is handed to the manager unchecked; its refusal, if any, becomes the result.
        _return = designManager
            ? toKvErr(designManager->setConfiguratorCustomData(fromUtf8(configuratorName),
                                                               fromUtf8(blockName), fromUtf8(data)),
                      ipc::KvErrType::UNSPECIFIED)
            : noDesignFileOpenErr();
    });
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
