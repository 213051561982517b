// The fixture's device files are validated against embedded schemas; the
// schema processor's own unfreed objects are not ours to report.
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"

KV_SUPPRESS_XMLPATTERNS_LEAKS
