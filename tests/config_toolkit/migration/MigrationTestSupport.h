/*
 * Provides test doubles for the migration tests. ListedPaths answers every content search with one
 * fixed file list and records how it was searched. NumberParamTemplate creates NumberParam
 * objects, which reject integer-less text before the base setter ever sees it. DesignFileManager
 * works directly on the device entries and personality blocks of one KvDesignFile, and builds new
 * personalities through the given template manager. setPersonality, setParamValue and stateAt all
 * find their target through personalityAt, so its fetches counter includes those inner lookups.
 */
#pragma once

// What the migration manager's tests work with: path utilities that report a
// given list of description files (and count what they report), a design over
// a loaded design file and the real template manager, and a parameter kind
// that refuses values that are not numbers.

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/devicedb/IKvLocalPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "KvDesignManagerStub.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/parameters/KvParamTemplate.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevice_v2.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace kvtest {

namespace ct = orvo::config_toolkit;

// Reports exactly the files it was given, in that order, for the
// descriptions' search; counts the searches and the files reported.
class ListedPaths : public ct::content::IKvLocalPathUtils
{
public:
    // Both arguments are copied into members, and the root directory answers every directory or
    // lookup query below.
    ListedPaths(const QDir &librariesRoot, const QStringList &files)
        : m_root(librariesRoot), m_files(files)
    { }

    int deviceSupportLibrarySource() const override { return 0; }
    QDir librariesDir() const override { return m_root; }
    QDir toolsDir() const override { return m_root; }
    // Lookups by name always succeed with the libraries root, whatever name is passed.
    ct::KvResultOrError<QDir> deviceDatabaseDir() override { return m_root; }
    ct::KvResultOrError<QDir> findLibrary(const QString &) override { return m_root; }
    ct::KvResultOrError<QDir> findTool(const QString &) override { return m_root; }
    // Neither subdirectory nor suffix filters anything: the full list is reported on every call,
    // in the order given. lastSearch keeps only the latest query, e.g. subdirectory "a" with
    // suffix "b" gives "a/b".
    void forEachContentFile(const QString &subdirectory, const QString &suffix,
                            const std::function<void(const QFileInfo &)> &callback) override
    {
        ++searches;
        lastSearch = subdirectory + QLatin1Char('/') + suffix;
        for (const QString &file : m_files) {
            // Counts one per file per search, so two searches over a three-file list leave
            // filesReported at 6.
            ++filesReported;
            callback(QFileInfo(file));
        }
    }

    // Public counters for tests to read; the class never resets them.
    int searches = 0;
    int filesReported = 0;
    QString lastSearch;

private:
    QDir m_root;
    QStringList m_files;
};

// A parameter that refuses any text that is not a whole number, as a kind
// with a checked value would.
class NumberParam : public ct::parameters::KvParam
{
public:
    // Only a pointer to the template is kept, so the template must outlive the parameter.
    explicit NumberParam(const ct::parameters::KvParamTemplate &t) : KvParam(t), m_template(&t) { }
    ct::parameters::KvParamType type() const override { return ct::parameters::KvParamType::RANGE; }
    const ct::parameters::KvParamTemplate &paramTemplate() const override { return *m_template; }
    ct::KvError setValue(const QString &text) override
    {
        bool ok = false;
        // Only text that parses as a 64-bit integer passes: "12" and "-3" do, "1.5", "abc" and ""
        // do not.
        text.toLongLong(&ok);
        if (!ok)
            return ct::KvError(-1, QStringLiteral("'%1' is not a valid number.").arg(text));
        return KvParam::setValue(text);
    }

private:
    const ct::parameters::KvParamTemplate *m_template;
};

// Template whose id also serves as its name; its createParam hands out a NumberParam bound to this
// template.
class NumberParamTemplate : public ct::parameters::KvParamTemplate
{
public:
    NumberParamTemplate(const QString &id, const QString &defaultValue)
        : KvParamTemplate(id, id, "g", "d", defaultValue, "true", "true", "false")
    { }
    std::unique_ptr<ct::parameters::KvParam> createParam() const override
    {
        return std::make_unique<NumberParam>(*this);
    }
};

// The design manager's operations over one design file, as the design
// manager performs them (no evaluator: re-evaluation changes nothing).
class DesignFileManager : public KvDesignManagerStub
{
public:
    // Holds references only; the design file and template manager must outlive this object.
    DesignFileManager(ct::projmgmt::KvDesignFile &file,
                      ct::personalities::IKvPersonalityTemplateMgr &templates)
        : m_file(file), m_templates(templates)
    { }

    std::vector<QString> deviceIds() override
    {
        std::vector<QString> ids;
        // Ids come from the file's device entries, read with a default-constructed device map.
        for (const auto &entry : m_file.devices()->deviceEntries(ct::devicedb::KvDeviceMap()))
            ids.push_back(QString::fromStdString(entry.deviceId));
        return ids;
    }

    std::vector<QString> personalities(const QString &deviceId) override
    {
        std::vector<QString> locations;
        // The visitor returns true to continue, so all personalities of the device are listed in
        // block order.
        section(deviceId).forEachPersonality([&](ct::personalities::KvPersonality *p) {
            locations.push_back(p->location());
            return true;
        });
        return locations;
    }

    ct::KvResultOrError<ct::personalities::KvPersonality *>
    personalityAt(const QString &deviceId, const QString &location, bool) override
    {
        // Incremented on every call, including the calls made from setPersonality, setParamValue
        // and stateAt.
        ++fetches;
        QString text;
        try {
            // The location is compared as KvFitChipLocation text rather than as given. A parse
            // failure, which throws, becomes an error result instead of propagating.
            text = ct::fitter::fitlib::KvFitChipLocation::fromString(location).text();
        } catch (const std::exception &e) {
            return ct::KvError(-1, QString::fromUtf8(e.what()));
        }
        ct::personalities::KvPersonality *found = nullptr;
        // Returning false stops at the first match; with no match the result is a success holding
        // nullptr.
        section(deviceId).forEachPersonality([&](ct::personalities::KvPersonality *p) {
            if (p->chipLocation().text() != text)
                return true;
            found = p;
            return false;
        });
        return found;
    }

    ct::KvError setPersonality(const QString &deviceId, const QString &location,
                               const QString &lockReason, const QString &templateId,
                               const ct::config_hw::KvParamValueMap &values) override
    {
        // Counted before the refusal check, so refused calls are counted too.
        ++replacements;
        if (!refuseCreate.isEmpty())
            return ct::KvError(-1, refuseCreate);
        auto &blocks = section(deviceId);
        ct::personalities::KvPersonality *old = personalityAt(deviceId, location, false).value();
        // Same template id: the existing personality stays and only its lock reason and the listed
        // values change; parameters not in values keep what they had.
        if (old && old->personalityTemplate()->key() == templateId) {
            old->setLockReason(lockReason);
            for (const auto &value : values)
                old->setParamValue(value.first, value.second);
            return ct::KvError::success();
        }
        // A different template id removes the old personality first, so an empty templateId simply
        // clears the location.
        if (old)
            blocks.removePersonality(old->id());
        if (templateId.isEmpty())
            return ct::KvError::success();
        // templateId must parse as a name and version. If it does not, the error is returned after
        // any old personality has already been removed.
        const auto key = ct::parseNameVersion(templateId);
        if (!key.hasValue())
            return key.error();
        ct::personalities::KvParamValues list(values.begin(), values.end());
        auto made = m_templates.createPersonalityFromTemplate(key.value().name, key.value().version,
                                                              list, location, lockReason);
        if (!made.hasValue())
            return made.error();
        return blocks.addPersonality(made.value());
    }

    ct::KvError setParamValue(const QString &deviceId, const QString &location,
                              const QString &paramReference, const QString &value) override
    {
        // The third argument is ignored by personalityAt.
        auto found = personalityAt(deviceId, location, true);
        // A lookup error and an empty location both produce the same message.
        if (!found.hasValue() || !found.value())
            return ct::KvError(
                -1, QStringLiteral("Unable to find personality for location: %1").arg(location));
        return found.value()->setParamValue(paramReference, value);
    }

    // "key: id=value, ..." of the personality at the location (editable,
    // non-connection parameters as the file keeps them), or "none".
    QString stateAt(const QString &deviceId, const QString &location)
    {
        auto found = personalityAt(deviceId, location, false);
        if (!found.hasValue() || !found.value())
            return QStringLiteral("none");
        const ct::personalities::KvPersonality &p = *found.value();
        QStringList values;
        // Values follow paramOrder, skipping SIGNAL and MUX parameters. For example, template key
        // K with a=1, b=2 and lock reason R gives "K: a=1, b=2 [R]".
        for (const QString &id : p.paramOrder()) {
            const auto *param = p.param(id);
            const ct::parameters::KvParamType type = param->type();
            if (type != ct::parameters::KvParamType::SIGNAL
                && type != ct::parameters::KvParamType::MUX)
                values << id + QLatin1Char('=') + param->value();
        }
        QString state = p.personalityTemplate()->key() + QStringLiteral(": ") + values.join(", ");
        if (!p.lockReason().isEmpty())
            state += QStringLiteral(" [%1]").arg(p.lockReason());
        return state;
    }

    // An empty text means setPersonality is never refused.
    QString refuseCreate; // setPersonality fails with this text when set
    int fetches = 0;
    int replacements = 0;

private:
    // An unknown device id throws std::out_of_range rather than returning an error, so every
    // caller of section propagates that exception.
    ct::projmgmt::KvDesignFileElementPersonalities &section(const QString &deviceId)
    {
        auto *device = m_file.devices()->findDevice(deviceId);
        if (!device)
            throw std::out_of_range("invalid unordered_map<K, T> key");
        return *device->blockConfig();
    }

    ct::projmgmt::KvDesignFile &m_file;
    ct::personalities::IKvPersonalityTemplateMgr &m_templates;
};

} // namespace kvtest
