/*
 * Base for design-file elements that hold a set of (name, version) pairs. A subclass only names
 * its element and child tags, while reading, writing, editing and the modified flag all come from
 * here.
 */
#pragma once

#include "IKvDesignFileElement.h"

#include "config_toolkit/KvVersion.h"

#include <optional>
#include <set>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

using KvNameVersion = std::pair<QString, KvVersion>;

// A set of (name, version) references, ordered by name and then version.
class KvDesignFileElementSimpleReference : public IKvDesignFileElement
{
public:
    using References = std::set<KvNameVersion>;

    void readXml(QXmlStreamReader &reader, int fileVersion) override;
    void writeXml(QXmlStreamWriter &writer) override;
    bool isModified() const override { return m_modified; }
    // Tag of each entry inside the element, e.g. Library for KvDesignFileElementLibraries.
    virtual QString childElementName() const = 0;

    bool add(const KvNameVersion &reference);
    bool remove(const KvNameVersion &reference);
    // Returns the first entry with that name in set order, or nothing.
    std::optional<KvNameVersion> find(const QString &name) const;
    void replaceAll(References references);
    const References &references() const { return m_references; }

private:
    References m_references;
};

class KvDesignFileElementLibraries : public KvDesignFileElementSimpleReference
{
public:
    QString elementName() const override;
    QString childElementName() const override;
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
