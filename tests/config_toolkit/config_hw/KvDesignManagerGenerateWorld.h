/*
 * Builds a throwaway library and design on disk for design-manager tests, then opens designs
 * against them. The constructor copies the test tools and templates into a temporary root, reads
 * each template copy into the template manager, and wires the same path, template, version, schema
 * and catalogue objects into both the design-file context and the toolkit services. The members
 * are declared in the order the constructor needs, because the context takes their addresses in
 * the initializer list. open writes a design file from a compact device description and hands it
 * to a design manager. The marker readers then report what the tools wrote under <root>/markers.
 */
#pragma once

// A temporary device-support library and design around the test tools of
// tests/data/design_manager/tools and the templates of
// tests/data/design_manager/BJ/templates (see the README there).

#include "common/KvTestUtil.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/config_hw/IKvDesignManager.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace kvtest {

// One personality: location and template id (every template is version 1.0).
using GenerateTestPlacement = std::pair<const char *, const char *>;
// The personalities of one SYN-1 device.
using GenerateTestDevice = std::vector<GenerateTestPlacement>;

// A temporary library and design around the test tools: the tools are the
// library's tools root, the templates are read from their copies, markers
// go to <root>/markers and <root>/outside holds a tool outside every root.
class GenerateTestWorld
{
public:
    // Members are initialised in declaration order, not in the order listed here, so tmp must
    // precede root and paths, templates, toolVersion and schemas must precede context. The
    // catalogue is declared after context, which is why its pointer is set in the body instead.
    GenerateTestWorld()
        : root(tmp.path()), paths(QDir(root.filePath(QStringLiteral("libraries"))),
                                  QDir(root.filePath(QStringLiteral("tools"))), 0),
          toolVersion(orvo::config_toolkit::readToolVersionInfo()),
          schemas(orvo::config_toolkit::KvVersion(1, 0, -1, -1)),
          context(&paths, &templates, &toolVersion, nullptr, &schemas)
    {
        // Unset through the env member before the catalogue and templates are read.
        env.unset("KV_SUPPORTED_KITS");
        catalogue = std::make_unique<orvo::config_toolkit::devicedb::KvDeviceCatalogue>(
            QDir(dataPath(QStringLiteral("chip_builder/devices"))));
        context.deviceCatalogue = catalogue.get();
        // Every directory the rest of the class writes to or reads from is created up front, so
        // later copies never fail for a missing parent.
        for (const char *dir : { "libraries", "tools", "templates", "markers", "outside" })
            root.mkpath(QString::fromLatin1(dir));

        const QDir tools(dataPath(QStringLiteral("design_manager/tools")));
        for (const QString &name : tools.entryList(QDir::Files)) {
            const QString copy = root.filePath(QStringLiteral("tools/") + name);
            QFile::copy(tools.filePath(name), copy);
            // Set here: a checkout need not keep the execute bits.
            QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
            // not_executable.sh is the one tool left without the owner execute bit.
            if (name != QLatin1String("not_executable.sh"))
                permissions |= QFile::ExeOwner;
            QFile(copy).setPermissions(permissions);
        }
        // A second copy of record_args.sh sits under outside/, a directory that is neither the
        // libraries nor the tools root given to paths.
        const QString outside = root.filePath(QStringLiteral("outside/record_args.sh"));
        QFile::copy(tools.filePath(QStringLiteral("record_args.sh")), outside);
        QFile(outside).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Templates are read from their copies under the root, not from the data directory.
        const QDir templateCopies(root.filePath(QStringLiteral("templates")));
        const QDir templateData(dataPath(QStringLiteral("design_manager/BJ/templates")));
        for (const QString &name : templateData.entryList({ QStringLiteral("*.kvpersonality") }))
            QFile::copy(templateData.filePath(name), templateCopies.filePath(name));
        for (const QString &name :
             templateCopies.entryList({ QStringLiteral("*.kvpersonality") })) {
            const QString copy = templateCopies.filePath(name);
            auto read = orvo::config_toolkit::personalities::readPersonalityTemplate(
                QFileInfo(copy), context);
            // A template that fails to read is reported as a test failure but skipped, so
            // construction still finishes with the remaining templates.
            EXPECT_TRUE(read.hasValue()) << read.error().message().toStdString();
            if (read.hasValue())
                templates.addTemplate(std::move(read.value()));
        }

        // Filled last, after every template has been added and the catalogue exists, so the
        // services see the finished world.
        services.pathUtils = &paths;
        services.templateManager = &templates;
        services.toolVersion = toolVersion;
        services.deviceCatalogue = catalogue.get();
        services.personalitySchemas = schemas.hardwarePersonalitySchemas();
    }

    // Writes the design with one device of the MPN per entry and opens it.
    std::unique_ptr<orvo::config_toolkit::config_hw::IKvDesignManager>
    open(const std::vector<GenerateTestDevice> &devices, const QByteArray &mpn = "SYN-1")
    {
        // One Device element per entry of devices, each with one Block per placement. For example
        // {{{"blk[0]", "bitag"}}} yields a single SYN-1 device whose blk[0] holds template bitag
        // at version 1.0.
        QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Design version=\"12\" xmlns=\"http://orvo.example/xsd/kvdesignfile_v3\">\n"
            "  <ToolInfo version=\"1.0\"/>\n"
            "  <Devices>\n";
        for (const GenerateTestDevice &device : devices) {
            xml += "    <Device mpn=\"" + mpn + "\">\n      <BlockConfig>\n";
            for (const GenerateTestPlacement &placement : device) {
                xml += QByteArray("        <Block location=\"") + placement.first
                    + "\">\n          <Personality template=\"" + placement.second
                    + "\" version=\"1.0\"/>\n        </Block>\n";
            }
            xml += "      </BlockConfig>\n      <Netlist/>\n    </Device>\n";
        }
        xml += "  </Devices>\n  <Libraries/>\n</Design>\n";
        // Every call writes to the same design.orvo path under the root.
        const QString path = root.filePath(QStringLiteral("design.orvo"));
        EXPECT_TRUE(writeAll(path, xml));
        auto file = orvo::config_toolkit::projmgmt::KvDesignFile::open(QFileInfo(path), context);
        // On a failed open the error is reported and nullptr returned, so callers must check
        // before use.
        EXPECT_TRUE(file.hasValue()) << file.error().message().toStdString();
        if (!file.hasValue())
            return nullptr;
        return orvo::config_toolkit::config_hw::createDesignManager(std::move(file.value()),
                                                                    &services);
    }

    // The arguments each run of record_args.sh received after the marker
    // directory, one entry per run, sorted.
    std::vector<QStringList> runMarkers() const { return markers(QStringLiteral("run.*")); }
    // What read_stdin.sh read, one entry per run.
    std::vector<QByteArray> stdinMarkers() const
    {
        std::vector<QByteArray> contents;
        const QDir dir(root.filePath(QStringLiteral("markers")));
        // Files come back in QDir's default name order and are not sorted further.
        for (const QString &name : dir.entryList({ QStringLiteral("stdin.*") }, QDir::Files))
            contents.push_back(readAll(dir.filePath(name)));
        return contents;
    }

    // The text with "<root>" standing for the temporary directory.
    QString rooted(const QString &text) const
    {
        QString result = text;
        // Replaces every occurrence, so "<root>/a <root>/b" gets both prefixes.
        return result.replace(QStringLiteral("<root>"), root.path());
    }

    QTemporaryDir tmp;
    QDir root;
    ScopedEnvironment env;
    orvo::config_toolkit::content::KvExplicitLocationPathUtils paths;
    orvo::config_toolkit::content::KvPersonalityTemplateManager templates;
    orvo::config_toolkit::KvToolVersionInfo toolVersion;
    orvo::config_toolkit::xml_utils::KvXmlSchemaCache schemas;
    orvo::config_toolkit::KvDesignFileContext context;
    std::unique_ptr<orvo::config_toolkit::devicedb::KvDeviceCatalogue> catalogue;
    orvo::config_toolkit::config_hw::KvToolkitServices services;

private:
    // Reads each marker file matching pattern and splits its bytes into arguments.
    std::vector<QStringList> markers(const QString &pattern) const
    {
        std::vector<QStringList> runs;
        const QDir dir(root.filePath(QStringLiteral("markers")));
        for (const QString &name : dir.entryList({ pattern }, QDir::Files)) {
            const QByteArray content = readAll(dir.filePath(name));
            QStringList arguments;
            // Each argument ends with a NUL byte.
            int start = 0;
            // Any bytes after the last NUL are dropped. For example "a\0b\0" gives ["a", "b"],
            // while "a\0b" gives only ["a"].
            for (int end = content.indexOf('\0'); end >= 0; end = content.indexOf('\0', start)) {
                arguments << QString::fromUtf8(content.mid(start, end - start));
                start = end + 1;
            }
            runs.push_back(arguments);
        }
        // Sorted so that comparisons do not depend on the order in which runs happened or files
        // were listed.
        std::sort(runs.begin(), runs.end());
        return runs;
    }
};

} // namespace kvtest
