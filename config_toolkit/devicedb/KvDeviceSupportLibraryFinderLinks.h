#pragma once

#include "IKvDeviceSupportLibraryFinderLink.h"
#include "KvDeviceSupportLibrarySource.h"

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// A path given outright (a command-line override, a chosen library, an
// earlier find's result), answered unchanged under the given kind.
class KvDeviceSupportLibraryOverrideLink : public IKvDeviceSupportLibraryFinderLink
{
public:
    KvDeviceSupportLibraryOverrideLink(const QString &path, int sourceKind);
    const int &sourceKind() const override { return m_sourceKind; }
    KvResultOrError<QString> find() const override;

private:
    QString m_path;
    int m_sourceKind;
};

// The library path a design file names in its root element.
class KvDeviceSupportLibraryHintPathLink : public IKvDeviceSupportLibraryFinderLink
{
public:
    explicit KvDeviceSupportLibraryHintPathLink(const QString &designFilePath);
    const int &sourceKind() const override { return m_sourceKind; }
    KvResultOrError<QString> find() const override;

private:
    QString m_designFilePath;
    int m_sourceKind = CUSTOM_DESIGN_FILE_HINT;
};

// The first "devicesupport.xml" below the nearest directory above the start
// path that holds a "Makefile". The upward walk ends before the ceiling
// directory (empty: at the file-system root).
class KvDeviceSupportLibraryDefaultLink : public IKvDeviceSupportLibraryFinderLink
{
public:
    explicit KvDeviceSupportLibraryDefaultLink(const QString &startPath,
                                               const QString &ceiling = QString());
    const int &sourceKind() const override { return m_sourceKind; }
    KvResultOrError<QString> find() const override;

private:
    QString m_startPath;
    QString m_ceiling;
    int m_sourceKind = DEFAULT;
};

// The nearest directory at or above the start directory that has a "tools"
// subdirectory: the SDK root. The walk ends on reaching the stop directory
// (empty: at the file-system root); without a start directory it starts in
// the application's directory (empty: the running program's).
class KvDeviceSupportLibrarySdkLink : public IKvDeviceSupportLibraryFinderLink
{
public:
    KvDeviceSupportLibrarySdkLink(const QString &startDirectory, const QString &stopDirectory,
                                  const QString &applicationDirectory = QString());
    const int &sourceKind() const override { return m_sourceKind; }
    KvResultOrError<QString> find() const override;

private:
    QString m_startDirectory;
    QString m_stopDirectory;
    QString m_applicationDirectory;
    int m_sourceKind = SDK;
};

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
