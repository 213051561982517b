// The backend's tests open design files and read personality templates,
// which are checked against their schemas.
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"

KV_SUPPRESS_XMLPATTERNS_LEAKS
