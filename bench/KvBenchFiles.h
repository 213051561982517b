#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace kvbench {

// The tests' data directory, beside this file's directory.
inline QString testDataDirectory()
{
    return QFileInfo(QStringLiteral(__FILE__))
        .absoluteDir()
        .absoluteFilePath(QStringLiteral("../tests/data"));
}

// The benchmark's scratch directory, removed at exit.
inline QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A devices directory of `devices` synthetic devices spread over families of
// dies (the catalogue's layout: info.xml at each level, device views in each
// device's own directory), each with `attributes` extra device parameters.
inline void writeSyntheticDevices(const QString &root, int devices, int families,
                                  int diesPerFamily, int attributes)
{
    const QByteArray level = "<?xml version=\"1.0\"?>\n<info><name>level</name></info>\n";
    writeFile(root + "/info.xml", level);
    const int dies = families * diesPerFamily;
    for (int i = 0; i < devices; ++i) {
        const int die = i % dies;
        const QString dieDir =
            QStringLiteral("%1/fam%2/die%3").arg(root).arg(die / diesPerFamily).arg(die);
        if (!QFileInfo::exists(dieDir + "/info.xml")) {
            writeFile(QFileInfo(dieDir).path() + "/info.xml", level);
            writeFile(dieDir + "/info.xml", level);
            // The die's views sit beside its devices and are never entered.
            writeFile(dieDir + "/nabro/view.xml", "<nabroview/>");
            writeFile(dieDir + "/vantry/view.xml", "<vantryview/>");
        }
        const QString device =
            QStringLiteral("%1/DEV-%2").arg(dieDir).arg(i, 4, 10, QLatin1Char('0'));
        writeFile(device + "/info.xml",
                  "<?xml version=\"1.0\"?>\n<device>\n  <info>\n    <name>DEV</name>\n"
                  "    <part>true</part>\n  </info>\n</device>\n");
        writeFile(device + "/base/view.xml",
                  "<?xml version=\"1.0\"?>\n<baseview>\n  <vendor>Velmora</vendor>\n</baseview>\n");
        QByteArray params = "<?xml version=\"1.0\"?>\n<deviceview>\n  <params>\n"
                            "    <Param name=\"PartAvailability\" value=\"Active\"/>\n"
                            "    <Param name=\"Next_Best_Alt_Part\" value=\"None\"/>\n"
                            "    <Param name=\"REQUIRED_KITS\" value=\"None\"/>\n";
        for (int p = 0; p < attributes; ++p) {
            params += "    <Param name=\"ATTR_" + QByteArray::number(p) + "\" value=\"value "
                + QByteArray::number(i * attributes + p) + "\"/>\n";
        }
        params += "  </params>\n</deviceview>\n";
        writeFile(device + "/vantry/view.xml", params);
    }
}

} // namespace kvbench
