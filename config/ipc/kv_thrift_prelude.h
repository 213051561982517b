#pragma once

// Read before any generated header of the backend interface (force-included
// through kv_config_ipc's compile options). The Thrift library's configuration
// header defines autoconf's PACKAGE* macros, and PACKAGE is a key of
// KvDiagramType. The header has an include guard, so including it here first
// and dropping the macros keeps them out of every later include.
#include <thrift/thrift-config.h>

#undef PACKAGE
#undef PACKAGE_BUGREPORT
#undef PACKAGE_NAME
#undef PACKAGE_STRING
#undef PACKAGE_TARNAME
#undef PACKAGE_URL
#undef PACKAGE_VERSION
