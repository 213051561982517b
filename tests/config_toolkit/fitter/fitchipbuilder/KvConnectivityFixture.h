#pragma once

// Descriptions written as XML in the test, read through the connectivity
// reader, and built into elements in the chain the chip builder uses (IP
// block, formatting, pin package) over an IP block with the parameter n = 2
// and version 4, without a pin package. Included descriptions come from the
// descriptions the test registered, by name and version.

#include "KvChipDump.h"

#include "config_toolkit/devicecontexts/KvExprContextIpBlock.h"
#include "config_toolkit/devicecontexts/KvExprContextPinPackage.h"
#include "config_toolkit/zuv_arch/KvHwIpBlocks.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvElementFromConnectivity.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuildContext.h"
#include "config_toolkit/zuv_arch/KvIpConnectivityReader.h"

#include "common/KvTestUtil.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kvtest {

using namespace orvo::config_toolkit;

class ConnectivityFixture : public ::testing::Test
{
protected:
    ConnectivityFixture()
    {
        ipBlock.type = QStringLiteral("blk");
        ipBlock.version = 4;
        ipBlock.parameters.insert(QStringLiteral("n"), 2);
    }

    // The description of type `type` with the body's records.
    std::shared_ptr<zuv_orvo::KvIpConnectivity> description(const QString &type,
                                                            const QString &body)
    {
        const QString path = dir.filePath(QStringLiteral("d%1.xml").arg(++files));
        const QString xml =
            QStringLiteral("<ArchIP xmlns=\"http://orvo.example/xsd/kvipconnectivity_v1\" "
                           "xml_version=\"1\" type=\"%1\" display_name=\"%2\">%3</ArchIP>")
                .arg(type, type.toUpper(), body);
        EXPECT_TRUE(writeAll(path, xml.toUtf8()));
        auto read = devicedb::readIpConnectivity(path, false);
        EXPECT_TRUE(read.hasValue()) << read.error().message().toStdString();
        return read.hasValue() ? read.value() : std::make_shared<zuv_orvo::KvIpConnectivity>();
    }

    // Registers a description for includes under (name, version).
    void provide(const QString &name, int version,
                 std::shared_ptr<zuv_orvo::KvIpConnectivity> included)
    {
        provided.insert(QStringLiteral("%1 %2").arg(name).arg(version), std::move(included));
    }

    fitter::fitlib::KvIpConnectivityLoader loader()
    {
        return [this](const QString &name,
                      int version) -> KvResultOrError<const zuv_orvo::KvIpConnectivity *> {
            // Two loads that no connectivity tree gives: a result with neither
            // value nor error, and a success without a description.
            if (name == QLatin1String("neither"))
                return KvError(0, QStringLiteral("neither value nor error"));
            if (name == QLatin1String("null"))
                return static_cast<const zuv_orvo::KvIpConnectivity *>(nullptr);
            const auto found = provided.constFind(QStringLiteral("%1 %2").arg(name).arg(version));
            if (found == provided.constEnd())
                return KvError(-1, QStringLiteral("no %1").arg(name));
            return static_cast<const zuv_orvo::KvIpConnectivity *>(found.value().get());
        };
    }

    // Instance `index` of the description at the top level.
    std::unique_ptr<fitter::fitlib::KvChipElementSpec> build(const zuv_orvo::KvIpConnectivity &top,
                                                             int index = 0)
    {
        return fitter::fitlib::buildElementFromConnectivity(
            context, fitter::fitlib::KvFitChipLocation(), top, chain,
            fitter::fitlib::KvInstanceIndexList { index });
    }

    QString dump(const fitter::fitlib::KvChipElementSpec &element)
    {
        QStringList out;
        dumpElement(element, QString(), out);
        return out.join(QLatin1Char('\n'));
    }

    QTemporaryDir dir;
    int files = 0;
    QHash<QString, std::shared_ptr<zuv_orvo::KvIpConnectivity>> provided;
    zuv_arch::KvHwIpBlockInstance ipBlock;
    config_hw::eval::KvExprContextIpBlock ipBlockContext { &ipBlock };
    expressions::KvExprContextFormatting formatting;
    config_hw::eval::KvExprContextPinPackage pins { nullptr };
    expressions::KvExprContextChain chain { &ipBlockContext, &formatting, &pins };
    fitter::fitlib::KvFitChipBuildContext context { nullptr, loader() };
};

} // namespace kvtest
