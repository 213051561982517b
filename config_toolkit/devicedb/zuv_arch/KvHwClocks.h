#pragma once

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// The clock layout of a die. The device database hands it out whole; the
// chip model's clock connector is the one that reads its contents, and its
// fields arrive with that connector.
struct KvHwClocks
{
};

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
