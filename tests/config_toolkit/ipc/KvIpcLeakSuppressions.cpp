// Every adapter reads its library's templates and migration descriptions,
// which are checked against their schemas.
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"

KV_SUPPRESS_XMLPATTERNS_LEAKS
