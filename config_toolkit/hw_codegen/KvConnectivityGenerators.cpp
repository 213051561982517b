#include "KvConnectivityGenerators.h"

#include "KvCodeGen.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

KvConnectivityGenerators
KvCodeGen::makeConnectivityGenerators(std::vector<KvDeviceDesign *> devices)
{
    KvConnectivityGenerators generators;
    generators.devices = std::move(devices);
    return generators;
}

KvError writeConnectivityFiles(KvConnectivityGenerators &generators, const QString &name,
                               const QString &description, KvCodeGenOutput &output,
                               const KvRoutesByDevice &routes, const KvGeneratorInfo &info)
{
    Q_UNUSED(generators);
    Q_UNUSED(name);
    Q_UNUSED(description);
    Q_UNUSED(output);
    Q_UNUSED(routes);
    Q_UNUSED(info);
    return KvError::success();
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
