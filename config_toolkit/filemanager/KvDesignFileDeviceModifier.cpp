/*
 * Connects the editor to one device of the open design through the manager's backend, always
 * passing this device's id. Each read makes one backend call. It catches Thrift exceptions, shows
 * their text through the manager's prompts, and returns an empty or failed value. Drag data stores
 * a location's editable parameter values and owning core in a QDataStream map, under a format name
 * that ends in the template id. Reading such data back is bounded and gives a KvPersonalityState.
 * Each edit takes the location's state through currentState and pushes an undo command that holds
 * the old and new states. The command replays them through the direct edits such as
 * applyPersonalityState.
 */
#include "KvDesignFileDeviceModifier.h"

#include "KvDesignFileManager.h"
#include "KvDesignFileNotices.h"
#include "KvDesignFileUserPrompts.h"
#include "KvFixupUndoCommand.h"
#include "KvUpdateLocationUndoCommand.h"

#include "config_toolkit/KvGeneratorUtils.h"

#include <QApplication>
#include <QByteArray>
#include <QCollator>
#include <QCoreApplication>
#include <QDataStream>
#include <QLocale>
#include <QMap>
#include <QMetaType>
#include <QMimeData>
#include <QUndoStack>
#include <QVariant>
#include <QWidget>

#include <thrift/Thrift.h>

#include <algorithm>
#include <deque>
#include <utility>

namespace orvo {
namespace config_toolkit {

namespace {

// Reserved map keys. personalityStateFromMime puts entries under these keys into the state's
// owningCore and lockReason instead of paramValues. mimeData writes only the owning core key.
const QString owningCoreKey = QStringLiteral("<owning_core>");
const QString lockReasonKey = QStringLiteral("<lock_reason>");

// Drag data may come from any application, so it is written and read with one
// fixed stream version, whatever Qt writes by default.
constexpr int mimeStreamVersion = QDataStream::Qt_5_15;

// Gives a visible choice with the template's id. Its label is nameVersionString of the template's
// name and version. Both choice lists build their entries this way.
config::ipc::KvParamChoice templateAsChoice(const config::ipc::KvPersonalityTemplate &offered)
{
    config::ipc::KvParamChoice choice;
    choice.id = offered.id;
    choice.displayName = nameVersionString(QString::fromStdString(offered.displayName),
                                           QString::fromStdString(offered.version))
                             .toStdString();
    choice.visible = true;
    return choice;
}

// Numeric mode compares digit runs by value, so version "1.10" sorts after "1.9" instead of before
// it as plain text would.
QCollator versionCollator()
{
    QCollator collator{ QLocale() };
    collator.setNumericMode(true);
    return collator;
}

// Reads the map of personality drag data: a count, then key and value
// pairs whose values must all be texts. Anything else, a count past the
// bound or a short read, is refused.
bool readMimeMap(const QByteArray &bytes, std::map<QString, QString> &entries)
{
    // Starts from an empty map, so entries from an earlier use of the same map never mix in.
    entries.clear();
    if (bytes.isEmpty())
        return true; // nothing stored under the format: an empty map
    // The size bound is checked before any parsing, so data over 4 MiB is refused without being
    // read.
    if (bytes.size() > KvDesignFileDeviceModifier::maxMimeBytes)
        return false;
    QDataStream stream(bytes);
    stream.setVersion(mimeStreamVersion);
    // The entry count comes first. A short read leaves the status not Ok, and the bound check then
    // refuses it.
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok
        || count > quint32(KvDesignFileDeviceModifier::maxMimeEntries))
        return false;
    // Each entry has the layout that QMap<QString, QVariant> streaming writes: a key, then a
    // QVariant as type id, null flag and payload.
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        quint32 typeId = 0;
        qint8 isNull = 0;
        QString value;
        stream >> key >> typeId;
        // Only text values are accepted. Reading any other payload as a QString would misalign
        // every entry after it.
        if (stream.status() != QDataStream::Ok || typeId != quint32(QMetaType::QString))
            return false;
        stream >> isNull >> value;
        if (stream.status() != QDataStream::Ok)
            return false;
        // As QMap's reader does, a repeated key keeps the value read last.
        entries[key] = value;
    }
    return true;
}

// Writes with the same fixed version that readMimeMap uses. mimeData stores only QString values,
// so its output passes the text-only check.
QByteArray writeMimeMap(const QMap<QString, QVariant> &map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(mimeStreamVersion);
    stream << map;
    return bytes;
}

} // namespace

// A location without a personality is dragged under the bare prefix with an empty map, which reads
// back as the empty state.
const QString KvDesignFileDeviceModifier::mimeFormatPrefix =
    QStringLiteral("application/orvosuite-personality;id=");

// The device record is moved in and answers deviceRecord. Its id goes with every backend call.
KvDesignFileDeviceModifier::KvDesignFileDeviceModifier(KvDesignFileManager *manager,
                                                       config::ipc::KvDcDevice device, QObject *parent)
    : QObject(parent), manager(manager), device(std::move(device))
{
}

KvDesignFileDeviceModifier::~KvDesignFileDeviceModifier() = default;

void KvDesignFileDeviceModifier::showException(const char *what)
{
    manager->prompts()->showError(QString::fromUtf8(what), QString(), QString());
}

// --- Reads --------------------------------------------------------------------

config::ipc::KvPersonalityResult KvDesignFileDeviceModifier::personality(const std::string &location)
{
    // One failed result, built once, answers every read that threw.
    static const config::ipc::KvPersonalityResult failed = [] {
        config::ipc::KvPersonalityResult result;
        result.error.success = false;
        result.error.type = config::ipc::KvErrType::UNSPECIFIED;
        return result;
    }();
    // The backend fills the result through its out parameter. On success its own error field says
    // whether the read worked. On an exception this partial result is dropped and the shared
    // failed copy is returned.
    config::ipc::KvPersonalityResult result;
    try {
        manager->backend()->getPersonality(result, location, device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return failed;
    }
    return result;
}

bool KvDesignFileDeviceModifier::hasPersonality(const QString &location)
{
    // An empty location is answered without asking the backend.
    if (location.isEmpty())
        return false;
    config::ipc::KvPersonalityResult result;
    try {
        manager->backend()->getPersonalityInfo(result, location.toStdString(), device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return false;
    }
    // Both must hold: the backend's success flag and Thrift's isset marker for the optional
    // personality field. A successful reply without the field counts as no personality.
    return result.error.success && result.__isset.personality;
}

std::vector<config::ipc::KvPersonalityTemplate>
KvDesignFileDeviceModifier::availableTemplates(const QString &location)
{
    // canAcceptPersonality, canDropMimeData and both choice lists build on this. An exception
    // gives an empty list, which canAcceptPersonality reads as a location that takes nothing.
    std::vector<config::ipc::KvPersonalityTemplate> templates;
    try {
        manager->backend()->getAvailableTemplates(templates, location.toStdString(), device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return {};
    }
    return templates;
}

// applyPersonalityState takes this set before and after an edit to find every location whose
// personality appeared or vanished.
std::set<std::string> KvDesignFileDeviceModifier::personalityLocations()
{
    std::set<std::string> found;
    try {
        manager->backend()->getPersonalityLocations(found, device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return {};
    }
    return found;
}

std::vector<config::ipc::KvLocationInfo> KvDesignFileDeviceModifier::locations()
{
    std::vector<config::ipc::KvLocationInfo> trees;
    // With no design file open, the backend is not asked and the list is empty.
    if (manager->fileName().isEmpty())
        return trees;
    try {
        manager->backend()->getLocations(trees, device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return {};
    }
    return trees;
}

config::ipc::KvLocationInfo KvDesignFileDeviceModifier::locationInfo(const std::string &id)
{
    // The trees are held by value for the whole search, so the pointers queued below stay valid
    // until the function returns.
    const std::vector<config::ipc::KvLocationInfo> trees = locations();
    std::deque<const config::ipc::KvLocationInfo *> queue;
    for (const config::ipc::KvLocationInfo &root : trees)
        queue.push_back(&root);
    // Children are queued after every node already waiting, so the search is breadth first and a
    // shallower match wins. For roots A and B where A has child C, the order is A, B, C.
    while (!queue.empty()) {
        const config::ipc::KvLocationInfo *record = queue.front();
        queue.pop_front();
        if (record->id == id)
            return *record;
        for (const config::ipc::KvLocationInfo &child : record->children)
            queue.push_back(&child);
    }
    // A default-constructed record when no location has the id, and also when no file is open and
    // locations returned nothing.
    return config::ipc::KvLocationInfo();
}

QStringList KvDesignFileDeviceModifier::aliases(const QString &location)
{
    QStringList result;
    // As in the other reads, an empty file name means no open design, and the answer is empty
    // without a backend call.
    if (manager->fileName().isEmpty())
        return result;
    std::vector<std::string> found;
    try {
        manager->backend()->getAliases(found, location.toStdString(), device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return result;
    }
    for (const std::string &alias : found)
        result.append(QString::fromStdString(alias));
    return result;
}

QString KvDesignFileDeviceModifier::codePreview(const QString &location)
{
    // Either no open design or an empty location gives an empty preview without a backend call.
    if (manager->fileName().isEmpty() || location.isEmpty())
        return QString();
    std::string text;
    try {
        manager->backend()->getCodePreview(text, location.toStdString(), device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return QString();
    }
    return QString::fromStdString(text);
}

QString KvDesignFileDeviceModifier::defaultName(const QString &location)
{
    if (manager->fileName().isEmpty())
        return QString();
    std::string text;
    try {
        // This backend call takes the device id before the location, unlike the other location
        // reads.
        manager->backend()->getDefaultName(text, device.id, location.toStdString());
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return QString();
    }
    return QString::fromStdString(text);
}

QString KvDesignFileDeviceModifier::schematicJson(int diagramType)
{
    if (manager->fileName().isEmpty())
        return QString();
    std::string text;
    try {
        // The int is passed on as the Thrift diagram enum value unchanged.
        manager->backend()->getSchematicJson(
            text, config::ipc::KvDiagramType::type(diagramType), device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return QString();
    }
    return QString::fromStdString(text);
}

QString KvDesignFileDeviceModifier::schematicStylesJson(int diagramType)
{
    if (manager->fileName().isEmpty())
        return QString();
    std::string text;
    try {
        manager->backend()->getSchematicStylesJson(
            text, config::ipc::KvDiagramType::type(diagramType), device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return QString();
    }
    return QString::fromStdString(text);
}

KvDesignFileDeviceModifier::SchematicView KvDesignFileDeviceModifier::schematicView(int diagramType)
{
    // An exception returns this view empty. Otherwise the backend's ordered map is copied into the
    // hash map key by key.
    SchematicView view;
    std::map<std::string, std::string> found;
    try {
        manager->backend()->getSchematicView(found, config::ipc::KvDiagramType::type(diagramType),
                                             device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return view;
    }
    for (const auto &entry : found)
        view.emplace(QString::fromStdString(entry.first), QString::fromStdString(entry.second));
    return view;
}

std::vector<std::string> KvDesignFileDeviceModifier::locationItems(bool flagA, bool flagB,
                                                                   const std::string &location)
{
    std::vector<std::string> items;
    if (manager->fileName().isEmpty())
        return items;
    try {
        // Both flags and the location go to the backend unchanged.
        manager->backend()->getLocationItems(items, flagA, flagB, location, device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return {};
    }
    return items;
}

std::vector<config::ipc::KvHwResourceCategory> KvDesignFileDeviceModifier::resourceCategories()
{
    std::vector<config::ipc::KvHwResourceCategory> categories;
    try {
        manager->backend()->getResourceCategories(categories, device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return {};
    }
    return categories;
}

config::ipc::KvErr KvDesignFileDeviceModifier::applyRouteUpdate(const config::ipc::KvRouteUpdate &update)
{
    // Starts as failed so the result is a failure unless the backend reports success. No dialog is
    // shown here. An exception only puts its text into the returned message, and the caller
    // decides whether to show it.
    config::ipc::KvErr result;
    result.success = false;
    try {
        manager->backend()->updateRoute(result, update, device.id);
    } catch (const apache::thrift::TException &e) {
        result.success = false;
        result.message = e.what();
    }
    return result;
}

std::map<std::pair<QString, QString>, std::vector<KvNotice>>
KvDesignFileDeviceModifier::noticesByOwner(const std::vector<KvNotice> &notices)
{
    std::map<std::pair<QString, QString>, std::vector<KvNotice>> groups;
    // groupNoticesByOwner groups by device and then by location. The pairs are flattened into one
    // key, and each notice vector is moved out of the temporary grouping, whose life lasts through
    // the loop.
    for (auto &device : groupNoticesByOwner(notices)) {
        for (auto &location : device.second)
            groups.emplace(std::make_pair(device.first, location.first), std::move(location.second));
    }
    return groups;
}

std::vector<KvNotice> KvDesignFileDeviceModifier::deviceNotices()
{
    const auto groups = noticesByOwner(manager->notices());
    std::vector<KvNotice> found;
    // The design-wide group (both ids empty) comes first and the device-wide group second, so the
    // result keeps that order.
    for (const auto &owner : { std::make_pair(QString(), QString()),
                               std::make_pair(QString::fromStdString(device.id), QString()) }) {
        const auto group = groups.find(owner);
        if (group != groups.end())
            found.insert(found.end(), group->second.begin(), group->second.end());
    }
    return found;
}

// --- Templates and drag and drop ---------------------------------------------------

std::vector<config::ipc::KvParamChoice>
KvDesignFileDeviceModifier::templateChoices(const QString &location)
{
    std::vector<config::ipc::KvPersonalityTemplate> templates = availableTemplates(location);
    const QCollator collator = versionCollator();
    // A stable sort by collated name, then newest version first (compare > 0). For example, Adc 2,
    // Uart 1.2 and Uart 1.10 become Adc 2, Uart 1.10, Uart 1.2. Entries with equal name and
    // version keep the backend's order.
    std::stable_sort(templates.begin(), templates.end(),
                     [&collator](const config::ipc::KvPersonalityTemplate &first,
                                 const config::ipc::KvPersonalityTemplate &second) {
                         const int byName = collator.compare(QString::fromStdString(first.displayName),
                                                             QString::fromStdString(second.displayName));
                         if (byName != 0)
                             return byName < 0;
                         return collator.compare(QString::fromStdString(first.version),
                                                 QString::fromStdString(second.version))
                             > 0;
                     });
    std::vector<config::ipc::KvParamChoice> choices;
    choices.reserve(templates.size());
    for (const config::ipc::KvPersonalityTemplate &offered : templates)
        choices.push_back(templateAsChoice(offered));
    return choices;
}

std::vector<config::ipc::KvParamChoice>
KvDesignFileDeviceModifier::latestTemplateChoices(const QString &location)
{
    const std::vector<config::ipc::KvPersonalityTemplate> templates = availableTemplates(location);
    const QCollator collator = versionCollator();
    // Keyed by the exact name bytes, so the output follows std::string order, not collator order.
    std::map<std::string, config::ipc::KvPersonalityTemplate> newest;
    for (const config::ipc::KvPersonalityTemplate &offered : templates) {
        const auto stored = newest.find(offered.displayName);
        if (stored == newest.end())
            newest.emplace(offered.displayName, offered);
        else if (collator.compare(QString::fromStdString(stored->second.version),
                                  QString::fromStdString(offered.version))
                 < 0)
            stored->second = offered;
    }
    std::vector<config::ipc::KvParamChoice> choices;
    choices.reserve(newest.size());
    for (const auto &entry : newest)
        choices.push_back(templateAsChoice(entry.second));
    return choices;
}

bool KvDesignFileDeviceModifier::canAcceptPersonality(const QString &location)
{
    // No open design gives false, and this answer is not cached.
    if (manager->fileName().isEmpty())
        return false;
    const std::string key = location.toStdString();
    // The answer for a location stays cached until clearPlacementCache, even if the backend's
    // templates change. A failed backend call is cached as false too.
    const auto cached = placementCache.find(key);
    if (cached != placementCache.end())
        return cached->second;
    // A location accepts a personality exactly when at least one template is offered for it.
    const bool accepts = !availableTemplates(location).empty();
    placementCache.emplace(key, accepts);
    return accepts;
}

void KvDesignFileDeviceModifier::clearPlacementCache()
{
    placementCache.clear();
}

bool KvDesignFileDeviceModifier::canDropMimeData(const QMimeData *data, const QString &location)
{
    if (!canAcceptPersonality(location))
        return false;
    // The id comes from the format name. It is empty when no personality format is present, or
    // when an empty location was dragged (bare prefix), so such data is never droppable.
    const QString id = templateIdFromMime(data);
    if (id.isEmpty() || !isWellFormedMime(data))
        return false;
    const std::string wanted = id.toStdString();
    // The cache holds only a yes or no, so the template list is fetched again to check that this
    // particular template is offered here.
    for (const config::ipc::KvPersonalityTemplate &offered : availableTemplates(location)) {
        if (offered.id == wanted)
            return true;
    }
    return false;
}

QMimeData *KvDesignFileDeviceModifier::mimeData(const QString &location)
{
    QMap<QString, QVariant> map;
    // Stays the bare prefix unless the personality read succeeds. The empty map under the bare
    // prefix then means "no personality".
    QString format = mimeFormatPrefix;
    if (hasPersonality(location)) {
        // An editor that commits its value when it loses the focus commits it
        // before the personality is read.
        if (QWidget *focused = QApplication::focusWidget()) {
            // Taking the focus away and giving it back makes the focused editor commit its pending
            // value before the backend is read.
            focused->clearFocus();
            focused->setFocus(Qt::OtherFocusReason);
        }
        const config::ipc::KvPersonalityResult result = personality(location.toStdString());
        if (result.error.success) {
            for (const config::ipc::KvParam &param : result.personality.parameters) {
                // Only editable parameters are carried, so a drop reapplies only values the user
                // could have set.
                if (param.editable)
                    map.insert(QString::fromStdString(param.id), QString::fromStdString(param.value));
            }
            map.insert(owningCoreKey, QString::fromStdString(result.personality.owningCore));
            format += QString::fromStdString(result.personality.templateData.id);
        }
    }
    // No parent is set. The caller must delete the object, as currentState does.
    auto *data = new QMimeData;
    data->setData(format, writeMimeMap(map));
    return data;
}

QString KvDesignFileDeviceModifier::templateIdFromMime(const QMimeData *data)
{
    QString id;
    if (!data)
        return id;
    // When several formats match, the last one listed wins. The prefix is matched and removed
    // ignoring case.
    for (const QString &format : data->formats()) {
        if (format.startsWith(mimeFormatPrefix, Qt::CaseInsensitive)) {
            id = format;
            id.remove(mimeFormatPrefix, Qt::CaseInsensitive);
        }
    }
    return id;
}

bool KvDesignFileDeviceModifier::isWellFormedMime(const QMimeData *data)
{
    if (!data)
        return false;
    const QStringList formats = data->formats();
    const bool carriesPersonality =
        std::any_of(formats.begin(), formats.end(), [](const QString &format) {
            return format.startsWith(mimeFormatPrefix, Qt::CaseInsensitive);
        });
    if (!carriesPersonality)
        return false;
    std::map<QString, QString> entries;
    // Parsed into a throwaway map only to check the format. Empty bytes count as well-formed,
    // standing for the empty state.
    return readMimeMap(data->data(mimeFormatPrefix + templateIdFromMime(data)), entries);
}

KvPersonalityState KvDesignFileDeviceModifier::personalityStateFromMime(const QMimeData *data)
{
    KvPersonalityState state;
    if (!isWellFormedMime(data))
        return state;
    const QString id = templateIdFromMime(data);
    std::map<QString, QString> entries;
    // The result is not checked because isWellFormedMime just parsed the same bytes successfully.
    readMimeMap(data->data(mimeFormatPrefix + id), entries);
    state.templateId = id.toStdString();
    for (const auto &entry : entries) {
        if (entry.first == owningCoreKey)
            state.owningCore = entry.second.toStdString();
        else if (entry.first == lockReasonKey)
            state.lockReason = entry.second.toStdString();
        else
            state.paramValues[entry.first.toStdString()] = entry.second.toStdString();
    }
    return state;
}

KvPersonalityState KvDesignFileDeviceModifier::currentState(const QString &location)
{
    // The drag data of the location holds its template, owning core and
    // editable values but, by design, no lock reason: undoing a disable or a
    // change must not unlock a locked personality, so the reason is read from
    // the personality itself.
    QMimeData *data = mimeData(location);
    KvPersonalityState state = personalityStateFromMime(data);
    // Deletion is deferred to the event loop instead of being immediate.
    data->deleteLater();
    // Only an occupied location has a lock reason to read. An empty location keeps the empty
    // state.
    if (!state.templateId.empty()) {
        config::ipc::KvPersonalityResult result;
        try {
            // On an exception the state is returned without its lock reason, after the text is
            // shown.
            manager->backend()->getPersonalityInfo(result, location.toStdString(), device.id);
        } catch (const apache::thrift::TException &e) {
            showException(e.what());
            return state;
        }
        if (result.error.success && result.__isset.personality)
            state.lockReason = result.personality.lockReason;
    }
    return state;
}

// --- Personality edits ------------------------------------------------------------

KvDeviceChangeSet KvDesignFileDeviceModifier::applyPersonalityState(const std::string &location,
                                                                    const std::string &displayName,
                                                                    const KvPersonalityState &state)
{
    KvDeviceChangeSet changes;
    changes.deviceId = device.id;
    // Snapshot before the edit, compared after it, so that locations the backend changed as a side
    // effect are reported too.
    const std::set<std::string> before = personalityLocations();
    config::ipc::KvErr error;
    error.success = false;
    error.type = config::ipc::KvErrType::UNSPECIFIED;
    try {
        // An empty template id means removal. Any other id creates or replaces the personality
        // with the given owning core, lock reason and values.
        if (!state.templateId.empty()) {
            config::ipc::KvPersonalityResult result;
            manager->backend()->updatePersonality(result, location, state.owningCore,
                                                  state.lockReason, state.templateId,
                                                  state.paramValues, device.id);
            error = result.error;
        } else {
            manager->backend()->removePersonality(error, location, device.id);
        }
    } catch (const apache::thrift::TException &e) {
        error.success = false;
        error.message = e.what();
    }
    // The edited location is always in the change set, even on failure, so views reread it either
    // way.
    changes.locations.insert(QString::fromStdString(location));
    addPersonalityDifference(before, personalityLocations(), changes);
    // The change set is still returned after a failure, so views show whatever state the backend
    // actually holds.
    if (!error.success) {
        manager->prompts()->showError(
            tr("Error updating personality.\n%1").arg(QString::fromStdString(displayName)),
            QString::fromStdString(error.message), QString());
    }
    return changes;
}

void KvDesignFileDeviceModifier::addPersonalityDifference(const std::set<std::string> &before,
                                                          const std::set<std::string> &after,
                                                          KvDeviceChangeSet &changes)
{
    std::vector<std::string> difference;
    // Both inputs are std::sets and therefore sorted, as the algorithm requires. Before {a, b} and
    // after {b, c} give {a, c}.
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                  std::back_inserter(difference));
    for (const std::string &location : difference)
        changes.locations.insert(QString::fromStdString(location));
}

void KvDesignFileDeviceModifier::enablePersonality(std::function<void()> callback,
                                                   const QString &location,
                                                   const QString &displayName,
                                                   const QString &templateId)
{
    KvPersonalityState newState;
    newState.templateId = templateId.toStdString();
    // No template given: none offered shows an error, exactly one is taken as is, and several make
    // the user pick among the newest versions.
    if (newState.templateId.empty()) {
        const std::vector<config::ipc::KvParamChoice> choices = latestTemplateChoices(location);
        if (choices.empty()) {
            manager->prompts()->showError(tr("Error enabling '%1'.").arg(displayName),
                                          tr("No personality templates available."), QString());
        } else if (choices.size() == 1) {
            newState.templateId = choices.front().id;
        } else {
            newState.templateId =
                manager->prompts()
                    ->selectChoice(tr("'%1' supports multiple personalities. Select the one "
                                      "that should be enabled here.")
                                       .arg(displayName),
                                   choices)
                    .toStdString();
        }
        // There is no template when none is offered or the user cancels the pick. An unchanged
        // change set for the location makes views that showed it as enabled show it again as it
        // was.
        if (newState.templateId.empty()) {
            // Views that showed the location as being enabled show it unchanged again.
            KvDeviceChangeSet unchanged;
            unchanged.locations.insert(location);
            unchanged.deviceId = device.id;
            manager->emitChanges(unchanged);
            return;
        }
    }
    // The location may already hold a personality (an enable over an occupied
    // location replaces it): undo must bring that one back, not leave the
    // location empty.
    KvPersonalityState oldState = currentState(location);
    // QUndoStack::push runs the command's redo at once, so the enable happens here.
    manager->undoStack()->push(new KvUpdateLocationUndoCommand(
        this, QCoreApplication::translate("QObject", "'%1' Enabled").arg(displayName),
        std::move(callback), location, displayName, std::move(newState), std::move(oldState)));
}

void KvDesignFileDeviceModifier::disablePersonality(std::function<void()> callback,
                                                    const QString &location,
                                                    const QString &displayName)
{
    // The new state is empty, so redo removes the personality and undo re-creates it with its
    // template, values, owning core and lock reason.
    KvPersonalityState oldState = currentState(location);
    manager->undoStack()->push(new KvUpdateLocationUndoCommand(
        this, QCoreApplication::translate("QObject", "'%1' Disabled").arg(displayName),
        std::move(callback), location, displayName, KvPersonalityState(), std::move(oldState)));
}

void KvDesignFileDeviceModifier::changePersonality(std::function<void()> callback,
                                                   const QString &location,
                                                   const QString &displayName,
                                                   const QString &templateId)
{
    KvPersonalityState oldState = currentState(location);
    // The owning core and lock reason carry over. Parameter values are cleared so that none from
    // the old template reach the new one.
    KvPersonalityState newState = oldState;
    newState.templateId = templateId.toStdString();
    newState.paramValues.clear();
    manager->undoStack()->push(new KvUpdateLocationUndoCommand(
        this, QCoreApplication::translate("QObject", "'%1' Personality Changed").arg(displayName),
        std::move(callback), location, displayName, std::move(newState), std::move(oldState)));
}

void KvDesignFileDeviceModifier::dropMimeData(std::function<void()> callback, const QString &undoText,
                                              const QString &location, const QString &displayName,
                                              const QMimeData *data)
{
    // Data from another application that does not read as personality drag
    // data is not dropped at all.
    if (!isWellFormedMime(data))
        return;
    // The new state comes from the dropped data. Data from an empty location gives the empty
    // state, so dropping it removes the personality here.
    KvPersonalityState newState = personalityStateFromMime(data);
    KvPersonalityState oldState = currentState(location);
    manager->undoStack()->push(new KvUpdateLocationUndoCommand(this, undoText, std::move(callback),
                                                               location, displayName,
                                                               std::move(newState),
                                                               std::move(oldState)));
}

void KvDesignFileDeviceModifier::changeWithUndo(std::function<void()> callback,
                                                const QString &location,
                                                const QString &locationDisplayName,
                                                const QString &paramId,
                                                const QString &paramDisplayName,
                                                const QString &value)
{
    const std::string wantedId = paramId.toStdString();
    const std::string newValue = value.toStdString();
    std::string oldValue;
    // A parameter not found leaves the old value empty, so setting it to empty pushes nothing.
    for (const config::ipc::KvParam &param : parameters(location)) {
        if (param.id == wantedId) {
            oldValue = param.value;
            break;
        }
    }
    // An unchanged value pushes no command and adds no undo step.
    if (oldValue == newValue)
        return;

    config::ipc::KvFixup redoFixup;
    redoFixup.action = config::ipc::KvFixupAction::PARAMETER_VALUE;
    redoFixup.fixupData[config::ipc::KvFixupDataKey::DEVICE_ID] = device.id;
    redoFixup.fixupData[config::ipc::KvFixupDataKey::LOCATION] = location.toStdString();
    redoFixup.fixupData[config::ipc::KvFixupDataKey::LOCATION_DISPLAY_NAME] =
        locationDisplayName.toStdString();
    redoFixup.fixupData[config::ipc::KvFixupDataKey::PARAM_ID] = wantedId;
    redoFixup.fixupData[config::ipc::KvFixupDataKey::PARAM_DISPLAY_NAME] =
        paramDisplayName.toStdString();
    // Copied after the shared keys are set and before the value, so both fixups name the same
    // device, location and parameter and differ only in value and description.
    config::ipc::KvFixup undoFixup = redoFixup;
    redoFixup.fixupData[config::ipc::KvFixupDataKey::PARAM_VALUE] = newValue;
    redoFixup.description = "Redo";
    undoFixup.fixupData[config::ipc::KvFixupDataKey::PARAM_VALUE] = oldValue;
    undoFixup.description = "Undo";
    // This command is given the manager rather than this modifier. Its redo applies the new value
    // and its undo applies the old one.
    manager->undoStack()->push(new KvFixupUndoCommand(
        manager, QCoreApplication::translate("QObject", "'%1' Changed").arg(paramDisplayName),
        std::move(callback), std::move(redoFixup), std::move(undoFixup)));
}

} // namespace config_toolkit
} // namespace orvo
