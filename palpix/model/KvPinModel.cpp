/*
 * Builds the pin table from the configuration and lets an editor assign a port pin to each row.
 * rebuild saves the assignments by row name, recreates the rows and reapplies what was saved.
 * Candidates and the choice list are built lazily on first read, from all 128 pins of ports 0 to
 * 15, unless setCandidatePins ran first. A saved assignment is used up when a row takes it; names
 * without a row stay saved for a later rebuild.
 */
#include "palpix/model/KvPinModel.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvElectrode.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/common/KvEnumItem.h"

#include <QMetaType>

namespace orvo {
namespace palpix {

using common::KvEnumItem;

namespace {

// The choices travel through QVariant; views look the type up by this name.
void registerEnumItemType()
{
    // The static local makes the registration run only once, when the first model is built.
    static const int id = qRegisterMetaType<KvEnumItem>("orvo::palpix::common::KvEnumItem");
    Q_UNUSED(id);
}

QVariant choiceFor(const KvPortPin &pin)
{
    // Each choice carries the path as its value, plus the pin path and the display name.
    return QVariant::fromValue(KvEnumItem(QVariant(pin.path()), pin.pinPath(), pin.displayName()));
}

} // namespace

KvPinModel::KvPinModel(QObject *parent) : QAbstractTableModel(parent) { registerEnumItemType(); }

void KvPinModel::ensureCandidates() const
{
    if (!m_defaultCandidatesPending)
        return;
    m_defaultCandidatesPending = false;
    // Until the sensing block says otherwise every pin of ports 0 to 15 is
    // a candidate.
    QList<KvPortPin> pins;
    for (int port = 0; port < 16; ++port) {
        for (int pin = 0; pin < 8; ++pin)
            pins.append(KvPortPin::fromPortAndPin(port, pin));
    }
    fillCandidates(pins);
}

void KvPinModel::fillCandidates(const QList<KvPortPin> &pins) const
{
    m_candidates.clear();
    m_choices.clear();
    // The unassigned choice always comes first, so the choice list has one more entry than the
    // valid pins given.
    m_choices.append(choiceFor(KvPortPin::unassigned()));
    for (const KvPortPin &pin : pins) {
        if (!pin.isValid())
            continue;
        // A path given twice keeps the later pin as its candidate but appears twice among the
        // choices.
        m_candidates.insert(pin.path(), pin);
        m_choices.append(choiceFor(pin));
    }
}

KvPinModel::~KvPinModel() = default;

int KvPinModel::rowCount(const QModelIndex &) const { return m_entries.size(); }

int KvPinModel::columnCount(const QModelIndex &) const { return 2; }

QVariant KvPinModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    ensureCandidates();
    const KvPinEntry &entry = m_entries.at(index.row());
    switch (index.column()) {
    case 0:
        return role == Qt::DisplayRole ? QVariant(entry.name()) : QVariant();
    case 1:
        switch (role) {
        case Qt::DisplayRole:
            // A row assigned to a path that is no candidate, as applySavedAssignments can leave
            // it, shows "<unassigned>" here while EditRole still returns its path.
            return candidateFor(entry.portPin().path()).displayName();
        case Qt::EditRole:
            return entry.portPin().path();
        case Qt::UserRole:
            return QVariant(m_choices);
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

bool KvPinModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only edits of the pin column that carry a value are taken; the name column is read-only, as
    // flags also shows.
    if (role != Qt::EditRole || !value.isValid() || index.column() != 1)
        return false;
    const int row = index.row();
    if (row >= 0 && row < m_entries.size()) {
        // A path that is no candidate's unassigns the row.
        const KvPortPin pin = candidateFor(value.toString());
        if (pin.isValid())
            m_entries[row].setPortPin(pin);
        else
            m_entries[row].clearPortPin();
    }
    emit dataChanged(index, index, {});
    return true;
}

QVariant KvPinModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Sensor");
    case 1:
        return tr("Pin");
    default:
        return QVariant();
    }
}

Qt::ItemFlags KvPinModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsEnabled;
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.column() == 1)
        result |= Qt::ItemIsEditable;
    return result;
}

QSharedPointer<const QStringList> KvPinModel::sensorRowNames() const
{
    // Built on the first call after a rebuild and shared from then on; rebuild drops it by
    // resetting the pointer.
    if (!m_sensorRowNames) {
        auto names = QSharedPointer<QStringList>::create();
        for (const KvPinEntry &entry : m_entries) {
            if (entry.kind() == SensorPin)
                names->append(entry.name());
        }
        m_sensorRowNames = names;
    }
    return m_sensorRowNames;
}

void KvPinModel::rebuild(KvConfiguration *configuration)
{
    // Saving comes before the rows are cleared, so each assignment can find its row again by name
    // after the rebuild.
    saveAssignments();
    beginResetModel();
    m_entries.clear();
    m_sensorRowNames.reset();

    const KvWidgetSet *widgets = configuration->widgetSet();
    const KvScvProperties *scv = configuration->scvProperties();
    const bool anyScv = widgets->anyScv();
    const bool shield = scv->scvShieldEn()->typedValue();
    // Rows come in this order: Cmod, then Csh when shield and shield tank are both on, then CintA
    // and CintB for any MCV widget, then the shield rows, then the electrode pins.
    if (anyScv) {
        m_entries.append(KvPinEntry::cmodPinEntry());
        if (shield && scv->scvShieldTankEn()->typedValue())
            m_entries.append(KvPinEntry::cshPinEntry());
    }
    if (widgets->anyMcv()) {
        m_entries.append(KvPinEntry::cintAPinEntry());
        m_entries.append(KvPinEntry::cintBPinEntry());
    }
    if (anyScv && shield) {
        // A count the generated sources cannot carry gets no rows at all;
        // the configuration reports it (checkCountLimits).
        const unsigned int shields = scv->scvTotalShieldCount()->typedValue();
        // A count over maxShieldCount adds no shield rows at all, not a capped number; otherwise
        // the rows run from Shield0 to Shield(count-1).
        if (shields <= unsigned(KvConfiguration::maxShieldCount)) {
            for (unsigned int i = 0; i < shields; ++i)
                m_entries.append(KvPinEntry(QStringLiteral("Shield%1").arg(i), ShieldPin));
        }
    }
    // Electrode rows follow widget order and, within each widget, electrode order, so its Column
    // electrodes come before its other kinds.
    for (const KvWidget *widget : widgets->objects()) {
        for (const KvElectrode *electrode : widget->electrodes().objects()) {
            if (electrode->properties().usesDedicatedPin())
                m_entries.append(KvPinEntry(electrode->fullName(), SensorPin));
        }
    }

    applySavedAssignments();
    endResetModel();
}

void KvPinModel::setCandidatePins(const QList<KvPortPin> &pins)
{
    beginResetModel();
    // Clearing the flag keeps the lazy default of every pin of ports 0 to 15 from replacing these
    // pins later.
    m_defaultCandidatesPending = false;
    fillCandidates(pins);
    applySavedAssignments();
    endResetModel();
}

void KvPinModel::applySavedAssignments()
{
    for (KvPinEntry &entry : m_entries) {
        const auto saved = m_savedAssignments.constFind(entry.name());
        if (saved == m_savedAssignments.constEnd())
            continue;
        // Taken as it stands, candidate or not: the candidates may arrive
        // only later.
        if (!saved.value().isEmpty())
            entry.setPortPin(KvPortPin::fromPath(saved.value(), QString()));
        // A saved entry is used up once a row of its name meets it, even when its path is empty
        // and the row keeps its current pin.
        m_savedAssignments.remove(entry.name());
    }
}

void KvPinModel::saveAssignments()
{
    for (const KvPinEntry &entry : qAsConst(m_entries)) {
        // Unassigned rows save nothing, so an older saved path for the same name stays as it was.
        if (entry.portPin().isValid())
            m_savedAssignments.insert(entry.name(), entry.portPin().path());
    }
}

void KvPinModel::setSavedAssignment(int row, const QString &path)
{
    if (row >= 0 && row < m_entries.size())
        m_savedAssignments.insert(m_entries.at(row).name(), path);
}

KvPortPin KvPinModel::candidateFor(const QString &path) const
{
    ensureCandidates();
    // Reading the candidates first makes the lazy defaults apply; an unknown or empty path yields
    // the unassigned pin.
    return m_candidates.value(path, KvPortPin::unassigned());
}

std::optional<KvPinEntry> KvPinModel::findPin(const QString &name) const
{
    for (const KvPinEntry &entry : m_entries) {
        if (entry.name() == name)
            return entry;
    }
    return std::nullopt;
}

} // namespace palpix
} // namespace orvo
