// The device-data readers of this suite validate against embedded schemas;
// the schema processor's own unfreed objects are not ours to report. Expanded
// once for the whole suite, here.
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"

KV_SUPPRESS_XMLPATTERNS_LEAKS
