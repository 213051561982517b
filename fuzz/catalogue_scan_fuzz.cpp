// A device-support library's "devices" tree comes from outside, links and
// all: the input describes a tree, one instruction a line, which is built in
// a fresh directory and scanned. However the links join its directories,
// and however deep it nests, the scan ends, walks each real directory once
// and finds each device once.
//
//   dir PATH                a directory with a level "info.xml"
//   device PATH             a device directory (part marker and its views)
//   part PATH               a part marker without views: a failing device
//   link PATH TARGET        PATH a link to TARGET (both below the tree)
//   nest PATH NAME COUNT    COUNT directories NAME/NAME/... below PATH, each
//                           with a level "info.xml" (COUNT up to 1000)
//
// Paths are relative, "/"-separated; a "..", an absolute path or an empty
// name makes the line be skipped.
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <set>

using namespace orvo::config_toolkit;

namespace {

void check(bool condition)
{
    if (!condition)
        abort();
}

bool acceptable(const QString &path)
{
    if (path.isEmpty() || path.size() > 200 || path.startsWith(QLatin1Char('/')))
        return false;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

void writeFile(const QString &path, const QByteArray &content, bool makeDirectory = true)
{
    if (makeDirectory)
        QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void makeLevel(const QString &path)
{
    QDir().mkpath(path);
    if (!QFileInfo::exists(path + QStringLiteral("/info.xml")))
        writeFile(path + QStringLiteral("/info.xml"), "<level/>");
}

void makeDevice(const QString &path)
{
    writeFile(path + QStringLiteral("/info.xml"), "<device><part>true</part></device>");
    writeFile(path + QStringLiteral("/base/view.xml"),
              "<baseview><vendor>Velmora</vendor></baseview>");
    writeFile(path + QStringLiteral("/vantry/view.xml"),
              "<view><params><Param name=\"PartAvailability\" value=\"Active\"/>"
              "<Param name=\"Next_Best_Alt_Part\" value=\"None\"/></params></view>");
}

// The path with its links resolved as far as it exists.
QString realPath(const QString &path)
{
    QFileInfo info(path);
    QString rest;
    while (!info.exists() && info.path() != info.filePath()) {
        rest.prepend(QLatin1Char('/') + info.fileName());
        info = QFileInfo(info.path());
    }
    return info.canonicalFilePath() + rest;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    QTemporaryDir dir;
    if (!dir.isValid())
        abort();
    const QDir root(dir.path());
    const QList<QByteArray> lines =
        QByteArray(reinterpret_cast<const char *>(data), int(size)).split('\n');
    int made = 0;
    for (const QByteArray &line : lines) {
        if (++made > 400)
            break;
        const QStringList words =
            QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 2 || !acceptable(words[1]))
            continue;
        const QString path = root.filePath(words[1]);
        if (words[0] == QLatin1String("dir")) {
            makeLevel(path);
        } else if (words[0] == QLatin1String("device")) {
            makeDevice(path);
        } else if (words[0] == QLatin1String("part")) {
            writeFile(path + QStringLiteral("/info.xml"), "<device><part>true</part></device>");
        } else if (words[0] == QLatin1String("link") && words.size() == 3 && acceptable(words[2])) {
            QDir().mkpath(QFileInfo(path).path());
            QFile::link(root.filePath(words[2]), path);
        } else if (words[0] == QLatin1String("nest") && words.size() == 4 && acceptable(words[2])
                   && !words[2].contains(QLatin1Char('/'))) {
            const int count = qBound(0, words[3].toInt(), 1000);
            QStringList levels;
            QString nested = path;
            for (int i = 0; i < count; ++i) {
                nested += QLatin1Char('/') + words[2];
                // Beyond what a path may hold the rest is left out.
                if (QFile::encodeName(nested).size() > 3800)
                    break;
                levels.append(nested);
            }
            // The whole chain at once: level by level from the top would
            // cost the square of its depth before the scan even starts.
            if (!levels.isEmpty())
                QDir().mkpath(levels.last());
            for (const QString &level : levels)
                writeFile(level + QStringLiteral("/info.xml"), "<level/>", false);
        }
    }

    // Each real directory is walked once: no file's problem is told twice,
    // whichever way the walk came to it.
    std::set<QString> failedFiles;
    bool repeated = false;
    devicedb::KvCatalogueMessage message = [&](const QString &text) {
        const int first = text.indexOf(QLatin1Char('\''));
        const int last = text.lastIndexOf(QLatin1Char('\''));
        if (first < 0 || last <= first)
            return;
        repeated =
            repeated || !failedFiles.insert(realPath(text.mid(first + 1, last - first - 1))).second;
    };
    devicedb::KvDeviceCatalogue catalogue(root, message);
    check(!repeated);
    for (auto it = catalogue.supportedDevices().begin(); it != catalogue.supportedDevices().end();
         ++it)
        check(catalogue.allDevices().value(it.key()).get() == it.value());
    return 0;
}
