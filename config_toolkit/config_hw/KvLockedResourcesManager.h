#pragma once

#include "config_toolkit/KvError.h"
#include "config_toolkit/connections/IKvLockedResourcesManager.h"

#include <QDir>
#include <QHash>
#include <QString>

#include <cstddef>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

// The design's reserved resources, read once from "kvreservedresources.list"
// in the design file's directory. The list names devices by part number
// under "[Device=...]" headers (the n-th header of a part number is that
// part number's device n-1) and, under "[Blocks]" and "[RoutingResources]",
// the hardware blocks and routing resources the board support package keeps.
// Problems with the list never fail: they are kept as read errors and shown
// as notices. Unchanging after construction.
class KvLockedResourcesManager : public IKvLockedResourcesManager
{
public:
    // Reads the list beside the design file, if there is one.
    explicit KvLockedResourcesManager(QDir designDirectory);

    QString blockReservationReason(const QString &deviceId,
                                   const fitter::fitlib::KvFitChipLocation &block) const override;
    boost::optional<bool>
    blockAvailability(const QString &deviceId,
                      const fitter::fitlib::KvFitChipLocation &block) const override;
    void addNotices(std::vector<KvDesignNotice> &notices,
                    const std::vector<KvDeviceDesign *> &deviceDesigns) const override;
    std::pair<QString, QString>
    routingResourceReservation(const QString &deviceId,
                               const KvRoutingResourceId &resource) const override;
    const std::set<KvRoutingResourceId> &
    reservedRoutingResources(const QString &deviceId) const override;

    // The list's absolute path, whether or not the file exists.
    const QString &listPath() const { return m_listPath; }
    // What reading the list rejected, in file order.
    const std::vector<KvError> &readErrors() const { return m_readErrors; }

private:
    struct TextHash
    {
        std::size_t operator()(const QString &text) const { return qHash(text); }
    };

    void readReservationFile();
    QString reservationText() const;

    // Keyed by the lower-cased device id.
    std::unordered_map<QString, std::set<fitter::fitlib::KvFitChipLocation>, TextHash>
        m_reservedBlocks;
    std::unordered_map<QString, std::set<KvRoutingResourceId>, TextHash> m_reservedRoutingResources;
    std::vector<KvError> m_readErrors;
    QString m_listPath;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
