#pragma once

// A template manager with canned answers per location, for the tests of the
// personality instantiator and of the design contexts that call it.

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/personalities/IKvPersonalityTemplateMgr.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>

namespace kvtest {

// Every member is public, so a test can set the answers and read back the recorded calls directly.
class KvCannedTemplateManager
    : public orvo::config_toolkit::personalities::IKvPersonalityTemplateMgr
{
public:
    using TemplateList = orvo::config_toolkit::personalities::KvTemplateList;
    using TemplateData = orvo::config_toolkit::personalities::KvPersonalityTemplateData;
    using Personality = orvo::config_toolkit::personalities::KvPersonality;
    using Location = orvo::config_toolkit::fitter::fitlib::KvFitChipLocation;
    using Finder = orvo::config_toolkit::devicedb::KvConnectionCandidateFinder;
    using Hierarchy = orvo::config_toolkit::fitter::fitlib::KvResourceHierarchy;
    using Device = orvo::config_toolkit::devicedb::KvDcDevice;
    using Made = orvo::config_toolkit::KvResultOrError<std::shared_ptr<Personality>>;

    const TemplateList &availableTemplates(const Finder &, const Hierarchy &, const Device &,
                                           const Location &location) override
    {
        // The location is recorded before the lookup, so locations that have no entry still show
        // up in the call order.
        availableAsked.append(location.text());
        // The non-const QHash subscript inserts an empty list for an unknown text. Because of
        // this, the returned reference points into the member hash and stays valid after the call.
        return available[location.text()];
    }
    const TemplateList &newestAvailableTemplates(const Finder &, const Hierarchy &, const Device &,
                                                 const Location &location) override
    {
        newestAsked.append(location.text());
        return newest[location.text()];
    }
    bool hasTemplate(const QString &) const override { return false; }
    TemplateList allTemplates() const override { return {}; }
    Made instantiate(const Finder &, const Hierarchy &, const Device &, const Location &location,
                     const TemplateData *personalityTemplate) override
    {
        // The record is kept whether or not the instantiation below fails, so a test can check the
        // attempts as well as the successes.
        instantiated.push_back(personalityTemplate);
        // This reads the record's key, so callers must pass a non-null record.
        if (failing.contains(personalityTemplate->key())) {
            return orvo::config_toolkit::KvError(
                -1,
                QObject::tr("Unable to instantiate template %1 at the location %2")
                    .arg(personalityTemplate->key(), location.text()));
        }
        // Each successful call makes a fresh personality, so two calls with the same record give
        // distinct objects.
        return std::make_shared<Personality>(*personalityTemplate, location);
    }
    Made createPersonalityFromTemplate(const QString &, const orvo::config_toolkit::KvVersion &,
                                       const orvo::config_toolkit::personalities::KvParamValues &,
                                       const QString &, const QString &) override
    {
        return orvo::config_toolkit::KvError(-1, QStringLiteral("not used"));
    }
    std::shared_ptr<Personality>
    createMissingPersonality(const QString &, const orvo::config_toolkit::KvVersion &,
                             const orvo::config_toolkit::personalities::KvParamValues &,
                             const QString &, const QString &,
                             const orvo::config_toolkit::KvError &) override
    {
        return nullptr;
    }
    const QHash<QString, QString> &templateUpdates() const override { return m_updates; }

    // Location text -> the records each query answers (empty by default).
    QHash<QString, TemplateList> available;
    // This is filled and read like available, but only by newestAvailableTemplates.
    QHash<QString, TemplateList> newest;
    // Template keys whose instantiation fails.
    QSet<QString> failing;
    // The location texts asked, in call order, and the records instantiated.
    QStringList availableAsked;
    QStringList newestAsked;
    // These are the record pointers exactly as passed, with duplicates kept, in call order.
    std::vector<const TemplateData *> instantiated;

private:
    // This is never filled, so templateUpdates always answers with an empty map. A member is
    // needed because the interface returns a reference.
    QHash<QString, QString> m_updates;
};

} // namespace kvtest
