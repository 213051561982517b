#pragma once

#include "KvModelRevision.h"

#include <QObject>
#include <QVector>

#include <utility>

namespace orvo {
namespace palpix {
namespace common {

// An ordered list of model objects that the set owns and deletes, whatever
// QObject parent the derived set gives them. A class template cannot carry
// Q_OBJECT; the derived sets do.
template<typename T>
class KvObjectSet : public QObject
{
public:
    explicit KvObjectSet(QObject *parent = nullptr) : QObject(parent) { }
    ~KvObjectSet() override { clear(); }

    // Deletes every object in list order. The list is emptied first, so that
    // nothing that runs while an object dies finds it still listed.
    void clear()
    {
        KvModelRevision::advance();
        const QVector<T *> objects = std::exchange(m_objects, QVector<T *>());
        for (T *object : objects)
            delete object;
    }

    int count() const { return m_objects.size(); }
    T *at(int index) const { return m_objects.at(index); }
    const QVector<T *> &objects() const { return m_objects; }

protected:
    // The list itself, for the derived sets that add and take out objects;
    // handing it out counts as a change of the model.
    QVector<T *> &list()
    {
        KvModelRevision::advance();
        return m_objects;
    }

private:
    QVector<T *> m_objects;
};

} // namespace common
} // namespace palpix
} // namespace orvo
