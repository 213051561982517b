#pragma once

#include <QDir>

namespace orvo {
namespace config_toolkit {

class KvToolVersionInfo;
namespace content {
class IKvLocalPathUtils;
}
namespace personalities {
class IKvPersonalityTemplateMgr;
}
namespace devicedb {
class KvDeviceCatalogue;
}
namespace xml_utils {
class KvXmlSchemaCache;
}

// What works on the design files of one device-support library reaches that
// library's services through: every pointer is borrowed and outlives the
// record. Built once per library; never copied.
struct KvDesignFileContext
{
    KvDesignFileContext(content::IKvLocalPathUtils *localPathUtils,
                        personalities::IKvPersonalityTemplateMgr *personalityTemplateManager,
                        const KvToolVersionInfo *toolVersion,
                        devicedb::KvDeviceCatalogue *deviceCatalogue,
                        xml_utils::KvXmlSchemaCache *hardwarePersonalitySchemas)
        : localPathUtils(localPathUtils), personalityTemplateManager(personalityTemplateManager),
          toolVersion(toolVersion), deviceCatalogue(deviceCatalogue), projectDirectory(QString()),
          hardwarePersonalitySchemas(hardwarePersonalitySchemas)
    { }
    KvDesignFileContext(const KvDesignFileContext &) = delete;
    KvDesignFileContext &operator=(const KvDesignFileContext &) = delete;

    content::IKvLocalPathUtils *localPathUtils;
    personalities::IKvPersonalityTemplateMgr *personalityTemplateManager;
    const KvToolVersionInfo *toolVersion;
    devicedb::KvDeviceCatalogue *deviceCatalogue;
    QDir projectDirectory;
    xml_utils::KvXmlSchemaCache *hardwarePersonalitySchemas;
};

} // namespace config_toolkit
} // namespace orvo
