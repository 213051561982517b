#pragma once

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvError.h"
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/devicedb/KvResourceCategory.h"
#include "config_toolkit/fitter/IKvCodeGen.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace content {
class IKvLocalPathUtils;
}
namespace config_hw {

class KvDeviceDesign;

namespace codegen {

// The hardware code generator of a design: writes the C sources of every
// device into the generated-source directory. The design manager builds one
// with its device designs each time it sets its devices and hands it to the
// fitter, which runs it after routing.
//
// Stand-in until hardware code generation lands: a run records what it is
// handed (the routes and the notices), writes nothing and succeeds. The
// file base name of a resource category and the removal of the output
// directory are the real ones.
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

    KvResultOrError<std::vector<QFileInfo>>
    generate(const KvRoutesByDevice &routes, const std::vector<KvDesignNotice> &notices) override;
    // Removes the output directory with its content; success when it does
    // not exist.
    KvError clean() override;

    // "kvcfg_" followed by the category's file name, unchanged: the base
    // name of the category's generated pair and of its code previews.
    static QString generatedFileBaseName(const devicedb::KvResourceCategory &category);

    const QDir &outputDir() const { return m_outputDir; }
    const std::vector<KvDeviceDesign *> &devices() const { return m_devices; }
    content::IKvLocalPathUtils *pathUtils() const { return m_pathUtils; }

    // What the runs were handed, in call order.
    struct Run
    {
        KvRoutesByDevice routes;
        std::vector<KvDesignNotice> notices;
    };
    const std::vector<Run> &runs() const { return m_runs; }

public slots:
    // Drops the cached firmware of every device's personality code generator.
    void reset();

private:
    QDir m_outputDir;
    std::vector<KvDeviceDesign *> m_devices;
    content::IKvLocalPathUtils *m_pathUtils;
    std::vector<Run> m_runs;
};

// The maker the design manager is handed through the toolkit services.
std::unique_ptr<IKvCodeGen> makeCodeGen(std::vector<KvDeviceDesign *> devices,
                                        content::IKvLocalPathUtils *pathUtils,
                                        const QDir &outputDir);

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
