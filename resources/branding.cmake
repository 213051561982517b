# The choices that the file formats leave to us, kept in this one place: who
# makes the tool, whose name stands on the rights line of generated files,
# which years that line names, and where the licence text is found. They are
# written into the embedded resources and into KvBranding.h at configure time.
set(KV_ORGANIZATION_NAME "Orvo")
set(KV_ORGANIZATION_DOMAIN "orvo.example")
set(KV_RIGHTS_HOLDER "Orvo")
set(KV_LICENSE_ADDRESS "http://www.apache.org/licenses/LICENSE-2.0")
set(KV_COPYRIGHT_FIRST_YEAR 2017)
set(KV_COPYRIGHT_LAST_YEAR 2019)
# Base of the XML namespaces of the toolkit's schemas: a schema's namespace
# is this base followed by its base name (kvdesignfile_v3, ...).
set(KV_XML_NAMESPACE_BASE "http://orvo.example/xsd/")
