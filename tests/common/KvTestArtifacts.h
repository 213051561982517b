#pragma once

// What a test keeps for a person to look at after the run (screenshots of
// windows, drawings of diagrams): files under <build>/test-artifacts, which
// .ci/run lists at its end. Only Gui suites can make images, so this header
// asks for Qt Gui; the folder itself is known to every suite.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace kvtest {

// The artefact folder, made when missing.
inline QString artifactDir()
{
    const QString dir = QStringLiteral(KV_TEST_ARTIFACT_DIR);
    QDir().mkpath(dir);
    return dir;
}

// <build>/test-artifacts/<name>; a name may hold subfolders, which are made.
inline QString artifactPath(const QString &name)
{
    const QString path = QDir(artifactDir()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

// Saves the image as PNG under the artefact folder; the test fails when it
// cannot. Returns the path written.
inline QString saveArtifactImage(const QImage &image, const QString &name)
{
    const QString path = artifactPath(name);
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    return path;
}

} // namespace kvtest
