#pragma once

#include "palpix/codegen/KvRegGroup.h"

#include <type_traits>

namespace orvo {
namespace palpix {

// A C array of structures. The elements have no names of their own: each is
// told its index through its separator ("[3]."), so summary rows read like C
// member paths (kv_palpix_tuner.widgetContext[3].fingerTh). The concrete
// lists supply populate and append their elements there. T names the element
// group class, with or without the pointer.
template<typename T>
class KvRegGroupList : public KvRegGroup
{
public:
    using Element = std::remove_pointer_t<T>;
    static_assert(std::is_base_of<KvRegGroup, Element>::value,
                  "the elements of a group list are groups");

    explicit KvRegGroupList(KvConfiguration *configuration) : KvRegGroup(configuration)
    {
        setSeparator(QString());
    }

    // The element is owned through the group's items; the list of elements
    // only views them.
    Element *append(std::unique_ptr<Element> element)
    {
        element->setSeparator(QStringLiteral("[%1].").arg(count()));
        Element *added = addItem(std::move(element));
        m_elements.append(added);
        return added;
    }

    int count() const { return m_elements.size(); }
    const QVector<Element *> &elements() const { return m_elements; }

private:
    QVector<Element *> m_elements;
};

} // namespace palpix
} // namespace orvo
