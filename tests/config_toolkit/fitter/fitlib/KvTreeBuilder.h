#pragma once

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

#include <QHash>
#include <QString>

// Builds a resource hierarchy from location texts: the elements along a
// path are made on first mention, in the order they are named.
class KvTreeBuilder
{
public:
    using Hierarchy = orvo::config_toolkit::fitter::fitlib::KvResourceHierarchy;
    using Element = orvo::config_toolkit::fitter::fitlib::KvChipElementSpec;
    using Location = orvo::config_toolkit::fitter::fitlib::KvFitChipLocation;

    explicit KvTreeBuilder(Hierarchy &hierarchy) : m_hierarchy(hierarchy) { }

    // The element at the path, shown as the display name (made with its
    // ancestors when missing; an ancestor made here is shown by its text).
    Element *element(const QString &path, const QString &displayName = QString())
    {
        const Location location = Location::fromString(path);
        Element *current = m_hierarchy.rootElement();
        Location prefix;
        for (size_t part = 0; part < location.names().size(); ++part) {
            prefix = Location(location.names()[part], location.indices()[part], prefix);
            Element *&made = m_made[prefix.text()];
            if (!made)
                made = m_hierarchy.addElement(current, location.names()[part],
                                              location.indices()[part], prefix.text());
            current = made;
        }
        if (!displayName.isEmpty())
            current->displayName = displayName;
        return current;
    }

    // A port at the location text (its element made as above), shown as the
    // display name.
    void port(const QString &path, const QString &displayName)
    {
        using namespace orvo::config_toolkit::fitter::fitlib;
        const Location location = Location::fromString(path);
        m_hierarchy.addPort(element(location.parent().text()), location.names().back(),
                            location.indices().back(), KvFitSignalType::DIGITAL,
                            KvFitDirection::IN_OUT, displayName);
    }

private:
    Hierarchy &m_hierarchy;
    QHash<QString, Element *> m_made;
};
