/*
 * Runs the ordered search for a device-support library in three situations: opening a design,
 * checking the library chosen for a new design, and opening the design just created. Each chain's
 * constructor appends its links once. find then asks the links in that order, and the first one
 * that returns a value decides. That value becomes either the location with the link's source
 * kind, or a refusal when a non-SDK path does not end in "devicesupport.xml". When no link
 * answers, the result is the shared no-path error.
 */
#include "KvDeviceSupportLibraryFinderChain.h"

#include "KvDeviceSupportLibraryFinderLinks.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

KvDeviceSupportLibraryFinderChainBase::~KvDeviceSupportLibraryFinderChainBase() = default;

void KvDeviceSupportLibraryFinderChainBase::append(
    std::unique_ptr<IKvDeviceSupportLibraryFinderLink> link)
{
    m_links.push_back(std::move(link));
}

KvDeviceSupportLibraryFindResult KvDeviceSupportLibraryFinderChainBase::find() const
{
    for (const auto &link : m_links) {
        KvResultOrError<QString> found = link->find();
        // A link's error only means it found nothing, so its message is dropped and the next link
        // is asked.
        if (!found.hasValue())
            continue;
        const QString &path = found.value();
        const int kind = link->sourceKind();
        const QString fileName = QStringLiteral("devicesupport.xml");
        // Only the suffix is checked, ignoring case: "/x/DeviceSupport.XML" passes. "/x/lib" is
        // refused, and the search ends there instead of going on to later links.
        if (kind != SDK && !path.endsWith(fileName, Qt::CaseInsensitive)) {
            return KvError(-1,
                           QCoreApplication::translate(
                               "KvDeviceSupportLibraryFinderChain",
                               "Invalid library path provided. The path must include the "
                               "file name, %1.\n%2")
                               .arg(fileName, path));
        }
        return KvDeviceSupportLibraryLocation { path, kind };
    }
    return noDeviceSupportLibraryPathError();
}

KvDeviceSupportLibraryOpenExistingFinderChain::KvDeviceSupportLibraryOpenExistingFinderChain(
    const QString &overridePath, const QString &sdkStartDirectory, const QString &designFilePath,
    const KvDeviceSupportLibrarySearchBounds &bounds)
{
    // The order sets priority: a non-empty override beats the design's hint, which beats a
    // Makefile search from the design's directory; the SDK walk comes last.
    append(
        std::make_unique<KvDeviceSupportLibraryOverrideLink>(overridePath, COMMAND_LINE_OVERRIDE));
    append(std::make_unique<KvDeviceSupportLibraryHintPathLink>(designFilePath));
    append(std::make_unique<KvDeviceSupportLibraryDefaultLink>(designFilePath, bounds.ceiling));
    append(std::make_unique<KvDeviceSupportLibrarySdkLink>(sdkStartDirectory, bounds.ceiling,
                                                           bounds.applicationDirectory));
}

KvDeviceSupportLibraryCreateNewFinderChain::KvDeviceSupportLibraryCreateNewFinderChain(
    const QString &chosenLibraryPath, const QString &overridePath, const QString &defaultStartPath,
    const KvDeviceSupportLibrarySearchBounds &bounds)
{
    append(
        std::make_unique<KvDeviceSupportLibraryOverrideLink>(overridePath, COMMAND_LINE_OVERRIDE));
    // The chosen library is reported under CUSTOM_DESIGN_FILE_HINT, not as an override, so its
    // location carries that kind.
    append(std::make_unique<KvDeviceSupportLibraryOverrideLink>(chosenLibraryPath,
                                                                CUSTOM_DESIGN_FILE_HINT));
    append(std::make_unique<KvDeviceSupportLibraryDefaultLink>(defaultStartPath, bounds.ceiling));
}

KvDeviceSupportLibraryOpenNewFinderChain::KvDeviceSupportLibraryOpenNewFinderChain(
    const QString &foundPath, int sourceKind)
{
    // Passing the earlier kind along keeps the source of the first find; an empty path gives the
    // no-path error.
    append(std::make_unique<KvDeviceSupportLibraryOverrideLink>(foundPath, sourceKind));
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
