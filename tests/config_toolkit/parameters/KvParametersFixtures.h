#pragma once

#include "config_toolkit/expressions/KvExprTypeMgr.h"
#include "config_toolkit/parameters/IKvPersonalityDesignContext.h"
#include "config_toolkit/parameters/IKvResourceChecker.h"
#include "config_toolkit/parameters/KvExprCallback.h"
#include "config_toolkit/parameters/KvParamConstraintTemplate.h"

#include <QHash>
#include <QLocale>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kvtest {

using namespace orvo::config_toolkit;
using fitter::fitlib::KvFitChipLocation;

// Candidates are ordered by a collator made once, on the default locale of
// its first use: the locale is fixed before any test compares anything.
class KvFixedLocale : public ::testing::Environment
{
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};
inline ::testing::Environment *const kvFixedLocale =
    ::testing::AddGlobalTestEnvironment(new KvFixedLocale);

// A design context over in-memory connectivity: the ports connected per
// port, the candidates per reference, aliases and personalities per block.
// Setting a port's connections replaces them; an empty list disconnects.
class KvFakeDesignContext : public parameters::IKvPersonalityDesignContext
{
public:
    QString here;
    QHash<QString, QStringList> aliases;
    QSet<QString> personalities;
    QHash<QString, QStringList> connections;
    QHash<QString, parameters::KvConnectionOptions> candidates;
    QHash<QPair<QString, int>, QStringList> arms;
    QHash<QString, QString> pinNames;
    int changes = 0;

    QString location() const override { return here; }
    QString displayNameOf(const QString &location) const override { return location; }
    QString pinDisplayNameOf(const QString &location) const override
    {
        return pinNames.value(location, location);
    }
    QStringList aliasesOf(const KvFitChipLocation &location) const override
    {
        return aliases.value(location.text());
    }
    QString deviceId() const override { return QStringLiteral("dev"); }
    QString identifierNameAt(const KvFitChipLocation &) const override { return QString(); }
    bool hasPersonalityAt(const KvFitChipLocation &location) const override
    {
        return personalities.contains(location.text());
    }
    std::vector<config_hw::KvPersonalityInfo> findPersonalities(const QString &) const override
    {
        return {};
    }
    KvResultOrError<config_hw::KvPersonalityInfo> personalityByName(const QString &) const override
    {
        return KvError(-1, QStringLiteral("not found"));
    }
    KvResultOrError<KvFitChipLocation> resolveLocation(const QString &location) const override
    {
        return KvFitChipLocation::parse(location);
    }
    const parameters::KvConnectionOptions &connectionOptions(const QString &reference,
                                                             const QString &) const override
    {
        static const parameters::KvConnectionOptions none;
        const auto found = candidates.constFind(reference);
        return found == candidates.constEnd() ? none : found.value();
    }
    QStringList connectionsOf(const KvFitChipLocation &location) const override
    {
        return connections.value(location.text());
    }
    void setConnectionsOf(const QString &reference, const QStringList &ports) override
    {
        if (ports.isEmpty())
            connections.remove(reference);
        else
            connections.insert(reference, ports);
    }
    QStringList muxArmPorts(const QString &muxId, int arm) const override
    {
        return arms.value(qMakePair(muxId, arm));
    }
    void setMuxArmPorts(const QString &muxId, int arm, const QStringList &ports) override
    {
        arms.insert(qMakePair(muxId, arm), ports);
    }
    void parameterChanged() override { ++changes; }
};

// An expression callback scripted per (text, kind): a scripted text gives
// its value (an ERROR when scripted as one), any other text an ERROR. Every
// call is recorded in order.
class KvRecordingCallback
{
public:
    struct Answer
    {
        QVariant value;
        bool error = false;
    };

    void script(const QString &text, expressions::KvExprKind kind, const QVariant &value,
                bool error = false)
    {
        m_script[{ text, kind }] = { value, error };
    }

    parameters::KvExprCallback callback()
    {
        return [this](const QString &text, expressions::KvExprKind kind) {
            calls.push_back({ text, kind });
            const auto found = m_script.find({ text, kind });
            if (found == m_script.end() || found->second.error)
                return m_types.makeError(found == m_script.end() ? QStringLiteral("unscripted")
                                                                 : found->second.value.toString());
            if (kind == expressions::KvExprKind::BOOL)
                return expressions::KvExprItem(m_types.boolType(),
                                               QVariant(found->second.value.toBool()));
            if (kind == expressions::KvExprKind::FLOAT)
                return expressions::KvExprItem(m_types.floatType(),
                                               QVariant(found->second.value.toDouble()));
            return expressions::KvExprItem(m_types.stringType(),
                                           QVariant(found->second.value.toString()));
        };
    }

    std::vector<std::pair<QString, expressions::KvExprKind>> calls;

private:
    expressions::KvExprTypeMgr m_types;
    std::map<std::pair<QString, expressions::KvExprKind>, Answer> m_script;
};

// A resource checker that records what it is asked (location, allowed-IP
// filter) and gives one scripted answer.
class KvRecordingChecker : public parameters::IKvResourceChecker
{
public:
    bool answer = true;
    mutable std::vector<std::pair<QString, QString>> asked;

    bool isUsableResourceLocation(const QString &location, const QString &allowedIp) const override
    {
        asked.emplace_back(location, allowedIp);
        return answer;
    }
};

// Parameter rules that only name the constrained parameters: each asks for
// the empty value, for tests about which constraints are made, not what they
// allow.
inline std::vector<std::unique_ptr<validation::KvParamConstraintTemplate>>
namedParamRules(const QStringList &paramIds)
{
    std::vector<std::unique_ptr<validation::KvParamConstraintTemplate>> rules;
    for (const QString &id : paramIds) {
        rules.push_back(std::make_unique<validation::KvParamConstraintTemplateFixed>(
            id, std::nullopt, QString(), QStringLiteral("true"), QString()));
    }
    return rules;
}

} // namespace kvtest
