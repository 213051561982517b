/*
 * Reads the reserved-resources list in the design directory once, at construction. It fills
 * per-device sets of reserved blocks and routing resources, keyed by a lower-cased "partnumber[n]"
 * id, and answers block and routing lookups from them. readReservationFile walks the file as a
 * small state machine: a device header sets the current device, a section header sets what later
 * lines mean, and other tokens are parsed as entries. Read errors are collected, not thrown.
 * addNotices turns them into design notices, plus one per reserved block on which a device design
 * has placed a personality.
 */
#include "KvLockedResourcesManager.h"

#include "KvDeviceDesign.h"

#include "config_toolkit/KvFixupSpec.h"
#include "config_toolkit/KvRegularFile.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

namespace {

// Joined to the design directory for reading, and reused as the display name of read-error
// notices.
const char *const lockedResourcesListName = "kvreservedresources.list";

enum class LockedResourcesSection { None, Blocks, RoutingResources };

// The one token of a list line: its first whitespace-separated word with
// everything from a "#" on cut away; empty for a blank or comment line.
QString lockedResourcesToken(const QString &line)
{
    // Function-local statics, so each pattern is compiled once.
    static const QRegularExpression whitespace(QStringLiteral("\\s"));
    static const QRegularExpression comment(QStringLiteral("#.*"));
    // Only the first word is kept. "a.b  # note" gives "a.b", "a.b#note" also gives "a.b", and a
    // line starting with "#" gives an empty token.
    const QStringList words = line.split(whitespace, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    QString token = words.first();
    token.remove(comment);
    return token;
}

std::vector<QString> lockedResourcesPath(const QStringList &path)
{
    // Copies the Qt list into the vector type the notice constructor takes.
    return std::vector<QString>(path.begin(), path.end());
}

} // namespace

KvLockedResourcesManager::KvLockedResourcesManager(QDir designDirectory)
    : m_listPath(designDirectory.absoluteFilePath(QString::fromLatin1(lockedResourcesListName)))
{
    // Reading happens here. A missing file leaves every set empty and records no error.
    readReservationFile();
}

QString KvLockedResourcesManager::reservationText() const
{
    return QObject::tr("This resource is being managed by the BSP using the HAL. To modify, edit "
                       "the reservation file and corresponding source code.\n%1")
        .arg(m_listPath);
}

void KvLockedResourcesManager::readReservationFile()
{
    const QFileInfo info(m_listPath);
    if (!info.exists())
        return;
    KvRegularFile file(m_listPath);
    // Only a regular file is read: opening a pipe or a device of that name
    // could block or never end, and the design's load would hang with it.
    if (!file.openRegular()) {
        // Errors are recorded with code -1 because addNotices skips errors whose code is 0.
        m_readErrors.emplace_back(-1, QObject::tr("Failed to open file '%1'.").arg(m_listPath));
        return;
    }

    QTextStream stream(&file);
    // How many headers named each part number so far (exact comparison).
    QHash<QString, int> headersByPartNumber;
    QString device;
    LockedResourcesSection section = LockedResourcesSection::None;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        const QString token = lockedResourcesToken(line);

        if (token.startsWith(QLatin1String("[Device="), Qt::CaseInsensitive)) {
            // The last character is taken for the closing bracket, whatever
            // it is.
            const QString partNumber = token.mid(8, qMax(0, token.size() - 9));
            const int n = ++headersByPartNumber[partNumber];
            // The first header of a part number gives "abc[0]" and a second gives "abc[1]".
            // Counting uses the exact text, and lower-casing comes after.
            device = QStringLiteral("%1[%2]").arg(partNumber, QString::number(n - 1)).toLower();
            continue;
        }
        if (token.compare(QLatin1String("[Blocks]"), Qt::CaseInsensitive) == 0) {
            section = LockedResourcesSection::Blocks;
            continue;
        }
        if (token.compare(QLatin1String("[RoutingResources]"), Qt::CaseInsensitive) == 0) {
            section = LockedResourcesSection::RoutingResources;
            continue;
        }
        // Any other bracketed header resets the section, so later lines under a device are
        // silently ignored until a known section starts.
        if (token.startsWith(QLatin1Char('['))) {
            section = LockedResourcesSection::None;
            continue;
        }
        if (token.isEmpty())
            continue;
        // A resource line before any device header is an error whatever the section.
        if (device.isEmpty()) {
            m_readErrors.emplace_back(
                -1,
                QObject::tr("Resource is not under a device entry.\n%1\n%2").arg(line, m_listPath));
            continue;
        }

        try {
            if (section == LockedResourcesSection::Blocks) {
                // Parsed directly, not through the location cache: the list
                // is outside input and its texts need not be kept.
                m_reservedBlocks[device].insert(fitter::fitlib::KvFitChipLocation(token));
            } else if (section == LockedResourcesSection::RoutingResources) {
                // The last dot-separated piece is the name and the rest is the location. "a.b.c"
                // gives name "c" at location "a.b", and "c" alone gives a name with a default
                // location.
                QStringList pieces = token.split(QLatin1Char('.'));
                KvRoutingResourceId id;
                id.name = pieces.takeLast();
                if (!pieces.isEmpty())
                    id.location = fitter::fitlib::KvFitChipLocation(pieces.join(QLatin1Char('.')));
                m_reservedRoutingResources[device].insert(std::move(id));
            }
        } catch (const fitter::fitlib::KvFitChipLocationParseException &e) {
            // A bad entry is recorded with its line and the parse message, and reading continues
            // with the next line.
            m_readErrors.emplace_back(
                -1,
                QObject::tr("Invalid resource entry.\nText: %1\nFile: %2\nError: %3")
                    .arg(line, m_listPath, QString::fromUtf8(e.what())));
        }
    }
}

QString KvLockedResourcesManager::blockReservationReason(
    const QString &deviceId, const fitter::fitlib::KvFitChipLocation &block) const
{
    // Lower-cased to match the ids stored by readReservationFile.
    const auto found = m_reservedBlocks.find(deviceId.toLower());
    if (found == m_reservedBlocks.end() || found->second.count(block) == 0)
        return QString();
    return reservationText();
}

boost::optional<bool>
KvLockedResourcesManager::blockAvailability(const QString &deviceId,
                                            const fitter::fitlib::KvFitChipLocation &block) const
{
    // Returns none (no opinion) when the block is not reserved and false when it is, never true.
    if (blockReservationReason(deviceId, block).isEmpty())
        return boost::none;
    return false;
}

std::pair<QString, QString>
KvLockedResourcesManager::routingResourceReservation(const QString &deviceId,
                                                     const KvRoutingResourceId &resource) const
{
    const auto found = m_reservedRoutingResources.find(deviceId.toLower());
    if (found == m_reservedRoutingResources.end() || found->second.count(resource) == 0)
        return {};
    // An empty pair means not reserved, and applyReservedRoutingResources then records nothing for
    // the resource.
    return { QObject::tr("BSP"), reservationText() };
}

const std::set<KvRoutingResourceId> &
KvLockedResourcesManager::reservedRoutingResources(const QString &deviceId) const
{
    // Shared empty set for unknown devices, so the returned reference stays valid.
    static const std::set<KvRoutingResourceId> none;
    const auto found = m_reservedRoutingResources.find(deviceId.toLower());
    return found == m_reservedRoutingResources.end() ? none : found->second;
}

void KvLockedResourcesManager::addNotices(std::vector<KvDesignNotice> &notices,
                                          const std::vector<KvDeviceDesign *> &deviceDesigns) const
{
    for (const KvError &error : m_readErrors) {
        // Only code-0 errors are skipped, and readReservationFile records none of them.
        if (error.code == 0)
            continue;
        notices.emplace_back(
            lockedResourcesPath(personalities::makeOwnerPath(QString(), QString(), QString())),
            QString::fromLatin1(lockedResourcesListName), 0, error.message());
    }

    // Sets are made with their first entry: any set means a reservation.
    const bool routingReserved = !m_reservedRoutingResources.empty();
    for (KvDeviceDesign *design : deviceDesigns) {
        const KvDeviceDesignData &context = design->deviceContext();
        const QString &id = context.deviceId;
        const QString &display = context.displayName;

        const auto blocks = m_reservedBlocks.find(id.toLower());
        if (blocks != m_reservedBlocks.end()) {
            const personalities::IKvPersonalityEvaluator::PersonalityTable &placed =
                design->evaluator().personalitiesByLocation();
            for (const fitter::fitlib::KvFitChipLocation &location : blocks->second) {
                // The placed-personality table is keyed by location text. Empty or null entries
                // mean no personality, so the reserved block raises no notice.
                const auto found = placed.constFind(location.text());
                if (found == placed.constEnd() || !found.value())
                    continue;
                const personalities::KvPersonality &personality = *found.value();
                const QString locationDisplay =
                    context.resourceHierarchy->displayNameOf(location.text());
                // The notice carries one fixup that disables the block in this design.
                std::vector<validation::KvFixupSpec> fixups { validation::makeDisableBlockFixup(
                    id, location.text(), locationDisplay, personality.displayName()) };
                notices.emplace_back(
                    lockedResourcesPath(personality.ownerPath(id)),
                    personalities::formatPersonalityOwnerDisplay(display, personality, QString()),
                    0,
                    QObject::tr("The resource '%1' is being managed by the BSP using the HAL but "
                                "has also been enabled here. Either disable the resource here or "
                                "edit the reservation file and corresponding source code.\n%2")
                        .arg(locationDisplay, m_listPath),
                    std::move(fixups));
            }
        }

        // Emitted for every device design whenever any device has routing reservations, with code
        // 2 and no per-resource detail.
        if (routingReserved) {
            notices.emplace_back(
                lockedResourcesPath(personalities::makeOwnerPath(id, QString(), QString())),
                personalities::formatOwnerDisplay(display, QObject::tr("Routing Resources"),
                                                  QString()),
                2,
                QObject::tr("There are reserved routing resources. See the Tressik for more "
                            "information."));
        }
    }
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
