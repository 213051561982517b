/*
 * Supplies the fixtures the design-file tests share: parameter templates whose kind the caller
 * chooses, a builder that makes personality templates from short specs, the template library the
 * fixture files expect, and a context that ties a template manager, tool version and schema cache
 * into a KvDesignFileContext. makeTemplate turns each ParamSpec into a KindParamTemplate, whose
 * createParam yields a KindParam that reports the chosen kind. The context is given addresses of
 * TestContext's own members, so a TestContext has to outlive the documents opened with it.
 */
#pragma once

// Templates built in code and the design-file context the tests open
// documents with.

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/parameters/KvParamTemplate.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace kvtest {

using orvo::config_toolkit::KvVersion;
using orvo::config_toolkit::parameters::KvParam;
using orvo::config_toolkit::parameters::KvParamTemplate;
using orvo::config_toolkit::parameters::KvParamType;
using orvo::config_toolkit::personalities::KvPersonalityTemplateData;

// A parameter of any kind: the section looks only at kind, editability,
// id and value.
class KindParam : public KvParam
{
public:
    // Keeps only a pointer to its template, so the template must outlive the parameter.
    KindParam(const KvParamTemplate &t, KvParamType kind) : KvParam(t), m_template(&t), m_kind(kind)
    { }
    // The kind comes from construction, not from the template, so one template class can yield
    // parameters of every kind.
    KvParamType type() const override { return m_kind; }
    const KvParamTemplate &paramTemplate() const override { return *m_template; }

private:
    const KvParamTemplate *m_template;
    KvParamType m_kind;
};

class KindParamTemplate : public KvParamTemplate
{
public:
    // Passes id twice, the fixed texts "g" and "d", the default value, then "true", a text set by
    // editable, and "false"; only id, default value and editability vary between fixtures.
    KindParamTemplate(KvParamType kind, const QString &id, const QString &defaultValue,
                      bool editable = true)
        : KvParamTemplate(id, id, "g", "d", defaultValue, "true", editable ? "true" : "false",
                          "false"),
          m_kind(kind)
    { }
    std::unique_ptr<KvParam> createParam() const override
    {
        // Each parameter refers back to this template and reports the kind it was made with.
        return std::make_unique<KindParam>(*this, m_kind);
    }

private:
    KvParamType m_kind;
};

struct ParamSpec
{
    KvParamType kind;
    const char *id;
    const char *defaultValue;
    bool editable;
};

// Names the template after its id: id "pin" gives the name "pin block" and the path "lib/pin".
// Parameters are added in list order.
inline std::unique_ptr<KvPersonalityTemplateData>
makeTemplate(const QString &id, const KvVersion &version, std::initializer_list<ParamSpec> params)
{
    auto t = std::make_unique<KvPersonalityTemplateData>(id, id + " block", "lib/" + id, version);
    for (const ParamSpec &p : params)
        t->addParamTemplate(
            std::make_unique<KindParamTemplate>(p.kind, p.id, p.defaultValue, p.editable));
    return t;
}

// The library the fixtures were written against.
inline void addFixtureTemplates(orvo::config_toolkit::content::KvPersonalityTemplateManager &m)
{
    // A -1 component means the version has none: KvVersion(1, 0, -1, -1) is the "1.0" of ids such
    // as "p[0]:pin-1.0", and KvVersion(2, 1, 3, -1) is "2.1.3".
    m.addTemplate(makeTemplate("pin", KvVersion(1, 0, -1, -1),
                               { { KvParamType::CHOICE, "mode", "in", true },
                                 { KvParamType::STRING, "drive", "weak", true } }));
    m.addTemplate(makeTemplate("clock", KvVersion(2, 1, 3, -1),
                               { { KvParamType::RANGE, "freq", "24", true } }));
    m.addTemplate(makeTemplate("counter", KvVersion(1, 0, -1, -1),
                               { { KvParamType::RANGE, "period", "100", true },
                                 { KvParamType::BOOL, "enable", "false", true } }));
    // Holds one parameter of every kind; "doc" and "ro" are made non-editable.
    m.addTemplate(makeTemplate("all", KvVersion(1, 0, 0, -1),
                               { { KvParamType::STRING, "str", "s", true },
                                 { KvParamType::BOOL, "flag", "false", true },
                                 { KvParamType::CHOICE, "choice", "a", true },
                                 { KvParamType::CUSTOM, "custom", "", true },
                                 { KvParamType::DOC, "doc", "see manual", false },
                                 { KvParamType::MUX, "mux", "", true },
                                 { KvParamType::RANGE, "range", "1", true },
                                 { KvParamType::SIGNAL, "sig", "", true },
                                 { KvParamType::BLOCK, "block", "off", true },
                                 { KvParamType::STRING, "ro", "fixed", false } }));
}

struct TestContext
{
    // Members are built in declaration order, so context comes last and takes the addresses of
    // templates, toolVersion and schemas once they exist. withTemplates false leaves the library
    // empty.
    explicit TestContext(bool withTemplates = true)
        : toolVersion(orvo::config_toolkit::readToolVersionInfo()),
          schemas(KvVersion(1, 0, -1, -1)),
          context(nullptr, &templates, &toolVersion, nullptr, &schemas)
    {
        if (withTemplates)
            addFixtureTemplates(templates);
    }

    orvo::config_toolkit::content::KvPersonalityTemplateManager templates;
    orvo::config_toolkit::KvToolVersionInfo toolVersion;
    orvo::config_toolkit::xml_utils::KvXmlSchemaCache schemas;
    orvo::config_toolkit::KvDesignFileContext context;
};

inline QString designData(const QString &name)
{
    return dataPath(QStringLiteral("designfiles/") + name);
}

// Copies a fixture into a directory and returns the copy's path.
inline QString copyInto(const QDir &dir, const QString &fixture, const QString &as = QString())
{
    // The copy takes the name as, or the fixture's own file name when as is empty.
    const QString target = dir.filePath(as.isEmpty() ? QFileInfo(fixture).fileName() : as);
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is removed
    // first.
    QFile::remove(target);
    QFile::copy(fixture, target);
    // The permissions are set to owner read and write only, so the copy can be saved even when the
    // fixture itself is read-only.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

} // namespace kvtest
