#pragma once

#include "palpix/model/KvPinEntry.h"
#include "palpix/model/KvPortPin.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace orvo {
namespace palpix {

class KvConfiguration;

// The physical pins the sensing configuration needs, each with the port pin
// assigned to it: first the external capacitors, then the shield pins, then
// the own pin of every electrode that uses one. An editor shows it in two
// columns ("Sensor", "Pin") and picks a port pin per row from the
// candidates. Assignments outlive rebuilds by row name.
class KvPinModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit KvPinModel(QObject *parent = nullptr);
    ~KvPinModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Rebuilds the rows from the widget layout and the shield settings,
    // keeping assignments by row name.
    void rebuild(KvConfiguration *configuration);
    // Replaces the candidates and the choices of the pin column.
    void setCandidatePins(const QList<KvPortPin> &pins);
    // Gives every row whose name has a saved assignment its port pin.
    void applySavedAssignments();
    // Remembers the assignment of every assigned row.
    void saveAssignments();
    // Remembers a path for the name of the row; ignored past the last row.
    void setSavedAssignment(int row, const QString &path);

    // The candidate with that path, else the unassigned port pin.
    KvPortPin candidateFor(const QString &path) const;
    // The first row of that name (case-sensitive).
    std::optional<KvPinEntry> findPin(const QString &name) const;
    // The row must exist.
    const KvPinEntry &entryAt(int row) const { return m_entries.at(row); }
    const QVector<KvPinEntry> &entries() const { return m_entries; }
    // Names of the sensor-pin rows in row order, shared until the next
    // rebuild (every electrode's pin choices read the same list).
    QSharedPointer<const QStringList> sensorRowNames() const;
    const QList<QVariant> &choices() const
    {
        ensureCandidates();
        return m_choices;
    }
    const QMap<QString, QString> &savedAssignments() const { return m_savedAssignments; }

private:
    // The default candidates (every pin of ports 0 to 15) are made when
    // first asked for: a run that only generates never asks.
    void ensureCandidates() const;
    void fillCandidates(const QList<KvPortPin> &pins) const;

    QVector<KvPinEntry> m_entries;
    mutable QSharedPointer<const QStringList> m_sensorRowNames;
    QMap<QString, QString> m_savedAssignments;
    mutable bool m_defaultCandidatesPending = true;
    mutable QMap<QString, KvPortPin> m_candidates;
    mutable QList<QVariant> m_choices;
};

} // namespace palpix
} // namespace orvo
