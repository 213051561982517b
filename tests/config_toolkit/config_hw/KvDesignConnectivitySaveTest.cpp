// A design file opened, its device's connectivity built and edited, then
// saved: the file equals a golden written by hand, and reading it back gives
// a connectivity with the same answers.

#include "KvConnectivityTestWorld.h"

#include "common/KvTestUtil.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevice_v2.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace connectivitytest;
namespace projmgmt = orvo::config_toolkit::projmgmt;

namespace {

// Holds everything a design-file context points at. The members are built in declaration order,
// not in the order of the initializer list, so templates, toolVersion and schemas already exist
// when context receives their addresses. context is declared last for that reason.
struct ConnectivitySaveContext
{
    // context keeps pointers into this struct, so the struct must outlive every design file opened
    // through ctx.context. In the test it is the first local, so it is destroyed last. Two of the
    // context's arguments are passed as null.
    ConnectivitySaveContext()
        : toolVersion(orvo::config_toolkit::readToolVersionInfo()),
          schemas(KvVersion(1, 0, -1, -1)),
          context(nullptr, &templates, &toolVersion, nullptr, &schemas)
    { }

    orvo::config_toolkit::content::KvPersonalityTemplateManager templates;
    orvo::config_toolkit::KvToolVersionInfo toolVersion;
    orvo::config_toolkit::xml_utils::KvXmlSchemaCache schemas;
    orvo::config_toolkit::KvDesignFileContext context;
};

// Reads the whole file as bytes. A failed open only records a non-fatal expectation. readAll on an
// unopened QFile returns an empty array, so the later comparison fails with the path printed
// instead of the test stopping here.
QByteArray connectivitySaveRead(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Gives the netlist only when the design holds exactly one device. A design with zero or with
// several devices gives null, which every caller asserts against before using the result.
projmgmt::KvDesignFileElementNetlist *connectivitySaveNetlist(const projmgmt::KvDesignFile &doc)
{
    const auto devices = doc.devices()->deviceElements();
    return devices.size() == 1 ? devices.front()->netlist() : nullptr;
}

// What the connectivity answers for every port of the world, and the locked
// route of every common port with every port of the pl[0] block.
QString connectivitySaveAnswers(KvDesignConnectivity &c, const ConnectivityWorld &world)
{
    QStringList lines;
    std::vector<KvFitChipLocation> ports;
    // The candidate grid is 4 blocks × 10 indices × 4 names = 160 locations. Only those the
    // world's hierarchy knows are kept, so the text lists just the real ports, in block, index,
    // name order.
    for (const char *block : { "src[0]", "dst[0]", "mx[0]", "pl[0]" }) {
        for (int index = 0; index < 10; ++index) {
            for (const char *name : { "out", "in", "c", "p" }) {
                const KvFitChipLocation port(QString::fromUtf8(name), index,
                                             connectivityLoc(block));
                if (world.hierarchy.findNodeOfLocation(port))
                    ports.push_back(port);
            }
        }
    }
    // Each port's line is its text, ": ", and its connections as connectivityText renders them, so
    // two connectivities agree only if every port answers the same.
    for (const KvFitChipLocation &port : ports)
        lines << port.text() + QStringLiteral(": ") + connectivityText(c.connectionsOf(port));
    // This adds 3 common ports × 10 pl ports = 30 route lines. Pairs without a locked route are
    // included too, so a route appearing or vanishing also changes the text.
    for (const char *common : { "mx[0].c[0]", "mx[0].c[1]", "mx[0].c[2]" }) {
        for (int index = 0; index < 10; ++index) {
            const KvFitChipLocation port(QStringLiteral("p"), index, connectivityLoc("pl[0]"));
            lines << QStringLiteral("%1 %2: %3")
                         .arg(
                             QLatin1String(common), port.text(),
                             connectivityText(c.lockedRouteFor({ connectivityLoc(common), port })));
        }
    }
    // The closing counts catch an extra empty net or mux that no port answer would reveal.
    lines << QStringLiteral("nets %1 muxes %2").arg(c.allNets().size()).arg(c.allMuxes().size());
    return lines.join(QLatin1Char('\n'));
}

TEST(ConnectivitySaveTest, SavedEditsMatchTheGoldenAndReadBackTheSame)
{
    ConnectivitySaveContext ctx;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("edits.orvo"));
    ASSERT_TRUE(
        QFile::copy(kvtest::dataPath(QStringLiteral("config_hw/connectivity/edits.orvo")), path));
    // The copy may carry the read-only permission of the data file. Making it owner-writable lets
    // save() overwrite it.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    // One world serves both connectivities, so any difference in answers can only come from the
    // netlist read from the file.
    ConnectivityWorld world;
    QString answersBefore;
    {
        // The enclosing block ends the first document and its connectivity before the saved file
        // is compared and reopened.
        auto opened = projmgmt::KvDesignFile::open(QFileInfo(path), ctx.context);
        ASSERT_TRUE(opened.hasValue()) << opened.error().message().toStdString();
        projmgmt::KvDesignFileElementNetlist *netlist = connectivitySaveNetlist(*opened.value());
        ASSERT_NE(netlist, nullptr);
        KvDesignConnectivity connectivity(&world.hierarchy, &world.evaluator, netlist);
        connectivity.build();
        // Building from the file must not mark the document modified. Only the port connection and
        // the mux arm edit that follow may do so.
        EXPECT_FALSE(opened.value()->isModified());
        connectivity.connectPorts(connectivityLoc("src[0].out[0]"),
                                  connectivityLocs({ "dst[0].in[1]" }));
        connectivity.setMuxArmPorts(QStringLiteral("mx[0]:m2"), 1,
                                    connectivityLocs({ "pl[0].p[1]", "pl[0].p[2]" }));
        EXPECT_TRUE(opened.value()->isModified());
        // The answers are taken after the edits and before saving, so they record exactly the
        // state that the reopened file must reproduce.
        answersBefore = connectivitySaveAnswers(connectivity, world);
        const orvo::config_toolkit::KvError saved = opened.value()->save();
        // A KvError with code 0 is success. Any other code stops the test, since the golden
        // comparison would then be meaningless.
        ASSERT_EQ(saved.code, 0) << saved.message().toStdString();
    }
    // Both files are compared as text, so a mismatch prints readable XML rather than raw bytes.
    EXPECT_EQ(QString::fromUtf8(connectivitySaveRead(path)),
              QString::fromUtf8(connectivitySaveRead(
                  kvtest::dataPath(QStringLiteral("config_hw/connectivity/edits.golden.orvo")))));

    auto reopened = projmgmt::KvDesignFile::open(QFileInfo(path), ctx.context);
    ASSERT_TRUE(reopened.hasValue()) << reopened.error().message().toStdString();
    projmgmt::KvDesignFileElementNetlist *netlist = connectivitySaveNetlist(*reopened.value());
    ASSERT_NE(netlist, nullptr);
    // Only the netlist differs from the first build: it now comes from the saved file.
    KvDesignConnectivity again(&world.hierarchy, &world.evaluator, netlist);
    again.build();
    EXPECT_EQ(connectivitySaveAnswers(again, world), answersBefore);
    // Reading back and rebuilding must leave the reopened document unmodified, just as the first
    // build did.
    EXPECT_FALSE(reopened.value()->isModified());
}

} // namespace
