#pragma once

#include "IKvDeviceSupportLibraryFinderLink.h"
#include "KvDeviceSupportLibrarySource.h"

#include "config_toolkit/KvResultOrError.h"

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// A found library: its path and how it was found.
struct KvDeviceSupportLibraryLocation
{
    QString path;
    int sourceKind = DEFAULT;
};

// Asking a failed result for its location throws std::runtime_error with the
// status message.
using KvDeviceSupportLibraryFindResult = KvResultOrError<KvDeviceSupportLibraryLocation>;

// Where the chains' upward walks end and the SDK search starts when it is
// given no directory. The defaults are the file-system root and the running
// program's directory; tests bound the walks to a directory of their own.
struct KvDeviceSupportLibrarySearchBounds
{
    QString ceiling;
    QString applicationDirectory;
};

// Asks its links in order; the first that answers decides.
class KvDeviceSupportLibraryFinderChainBase
{
public:
    KvDeviceSupportLibraryFinderChainBase() = default;
    KvDeviceSupportLibraryFinderChainBase(const KvDeviceSupportLibraryFinderChainBase &) = delete;
    KvDeviceSupportLibraryFinderChainBase &
    operator=(const KvDeviceSupportLibraryFinderChainBase &) = delete;
    virtual ~KvDeviceSupportLibraryFinderChainBase();

    // A found path of any source but SDK must name the "devicesupport.xml"
    // file; an SDK answer is the SDK's base directory.
    KvDeviceSupportLibraryFindResult find() const;

protected:
    void append(std::unique_ptr<IKvDeviceSupportLibraryFinderLink> link);

private:
    std::vector<std::unique_ptr<IKvDeviceSupportLibraryFinderLink>> m_links;
};

// Opening an existing design: override, the design's hint, a Makefile above
// the design, an SDK above the start directory.
class KvDeviceSupportLibraryOpenExistingFinderChain : public KvDeviceSupportLibraryFinderChainBase
{
public:
    KvDeviceSupportLibraryOpenExistingFinderChain(
        const QString &overridePath, const QString &sdkStartDirectory,
        const QString &designFilePath,
        const KvDeviceSupportLibrarySearchBounds &bounds = KvDeviceSupportLibrarySearchBounds());
};

// Examining the library chosen for a new design: override, the chosen
// library (as a design-file hint), a Makefile above the default start path.
class KvDeviceSupportLibraryCreateNewFinderChain : public KvDeviceSupportLibraryFinderChainBase
{
public:
    KvDeviceSupportLibraryCreateNewFinderChain(
        const QString &chosenLibraryPath, const QString &overridePath,
        const QString &defaultStartPath,
        const KvDeviceSupportLibrarySearchBounds &bounds = KvDeviceSupportLibrarySearchBounds());
};

// Opening the design just created: the library its check found, under the
// kind it was found by.
class KvDeviceSupportLibraryOpenNewFinderChain : public KvDeviceSupportLibraryFinderChainBase
{
public:
    KvDeviceSupportLibraryOpenNewFinderChain(const QString &foundPath, int sourceKind);
};

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
