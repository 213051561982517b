#pragma once

#include "KvConnectivityGenerators.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvError.h"
#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/config_hw/codegen/KvCodeGenOutput.h"
#include "config_toolkit/devicedb/KvResourceCategory.h"
#include "config_toolkit/fitter/IKvCodeGen.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace content {
class IKvLocalPathUtils;
}
namespace personalities {
class KvPersonality;
}
namespace config_hw {

class KvDeviceDesign;

namespace codegen {

// The personalities of one category group: per device that holds any, in
// device order, its personalities of the group sorted by location text.
using KvGroupPersonalities =
    std::vector<std::pair<KvDeviceDesign *, std::vector<personalities::KvPersonality *>>>;

// The hardware code generator of a design: writes the C sources of every
// device into the generated-source directory. The design manager builds one
// with its device designs each time it sets its devices and hands it to the
// fitter, which runs it after routing. It keeps no cache of its own: every
// run builds its groups and file lists afresh and leaves only files behind.
class KvCodeGen : public QObject, public IKvCodeGen
{
    Q_OBJECT

public:
    // The device designs and the path utilities are borrowed and outlive
    // the generator. A personality evaluator marking its results dirty
    // resets the personality code generators of every device.
    KvCodeGen(std::vector<KvDeviceDesign *> &&devices, content::IKvLocalPathUtils *pathUtils,
              const QDir &outputDir);
    ~KvCodeGen() override;

    // The sentinel, the notices header, one pair per category group (the
    // connectivity files for the first group that holds a routing
    // category) and the wrapper files. Every failing step after the
    // sentinel is collected and the run goes on; the result lists the
    // written files in registration order, or every failure in one text.
    KvResultOrError<std::vector<QFileInfo>>
    generate(const KvRoutesByDevice &routes, const std::vector<KvDesignNotice> &notices) override;
    // Removes what generation wrote (the sentinel and the kvcfg sources),
    // then the directory when nothing else is left in it. A directory
    // without the sentinel is not ours: it is left alone and refused.
    KvError clean() override;

    // What every generated file of a run names in its comment header.
    KvGeneratorInfo headerInfo() const;

    // Writes (or, without personalities, removes) the pair of one category
    // group. The two files are replaced together or not at all.
    KvError writeCategoryFiles(devicedb::KvResourceCategory category,
                               const KvGroupPersonalities &personalities, KvCodeGenOutput &output,
                               const KvGeneratorInfo &info);

    // "kvcfg_" followed by the category's file name, unchanged: the base
    // name of the category's generated pair and of its code previews.
    static QString generatedFileBaseName(const devicedb::KvResourceCategory &category);

    // The connectivity generators over the device list, one set per
    // generator.
    static KvConnectivityGenerators
    makeConnectivityGenerators(std::vector<KvDeviceDesign *> devices);

public slots:
    // Drops the cached firmware of every device's personality code generator.
    void reset();

private:
    QDir m_outputDir;
    std::vector<KvDeviceDesign *> m_devices;
    content::IKvLocalPathUtils *m_pathUtils;
    KvConnectivityGenerators m_connectivity;
};

// The maker the design manager is handed through the toolkit services.
std::unique_ptr<IKvCodeGen> makeCodeGen(std::vector<KvDeviceDesign *> devices,
                                        content::IKvLocalPathUtils *pathUtils,
                                        const QDir &outputDir);

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
