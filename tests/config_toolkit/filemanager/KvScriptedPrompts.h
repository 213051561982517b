/*
 * Each question first writes a line to the trace, then pops the front of its own queue, so answers
 * to one kind of question are used in order regardless of the others. An empty queue gives a
 * fallback instead: an empty string, Cancel, false, or a zero-filled KvNewDesignData. The trace
 * pointer may be null; calls then go unrecorded, but answers are still handed out.
 */
#pragma once

// Prompts that answer for the user: each question takes the next queued
// answer (or the empty/cancel answer when none is queued) and every call is
// written to a trace, so a test states which questions a flow asked, in
// which order.

#include "config_toolkit/filemanager/KvDesignFileUserPrompts.h"
#include "config_toolkit/filemanager/KvNewDesignData.h"

#include <QStringList>

#include <deque>
#include <memory>

namespace kvtest {

class KvScriptedPrompts : public orvo::config_toolkit::KvDesignFileUserPrompts
{
public:
    explicit KvScriptedPrompts(QStringList *trace) : m_trace(trace) { }

    std::deque<QString> saveFileNames;
    std::deque<QMessageBox::StandardButton> saveChangesAnswers;
    std::deque<QString> openFileNames;
    // Queued answers are moved out, so each one is handed over once and then gone.
    std::deque<std::unique_ptr<orvo::config_toolkit::KvOpenNewFileData>> newDesignAnswers;
    std::deque<QString> deviceAnswers;
    std::deque<QString> libraryLocations;
    std::deque<QString> choiceAnswers;
    std::deque<bool> libraryConfirmations;
    // The library callback of the last new-design question.
    LibraryCallback libraryCallback;

    QString saveFileName() override
    {
        record(QStringLiteral("saveFileName"));
        return next(saveFileNames, QString());
    }
    QMessageBox::StandardButton askSaveChanges(bool allowDiscard) override
    {
        // The trace tells the two variants apart, so a test can check whether the flow offered
        // discarding.
        record(allowDiscard ? QStringLiteral("askSaveChanges(discard)")
                            : QStringLiteral("askSaveChanges(no discard)"));
        return next(saveChangesAnswers, QMessageBox::Cancel);
    }
    QString openFileName() override
    {
        record(QStringLiteral("openFileName"));
        return next(openFileNames, QString());
    }
    std::unique_ptr<orvo::config_toolkit::KvOpenNewFileData>
    newDesignData(const QString &path, std::optional<QString>, std::optional<QStringList>,
                  LibraryCallback callback) override
    {
        record(QStringLiteral("newDesignData(%1)").arg(path));
        // Kept past the return so that a test can later invoke the library callback the flow
        // passed in.
        libraryCallback = std::move(callback);
        if (newDesignAnswers.empty()) {
            // With nothing queued, a default design data object is returned rather than null.
            return std::make_unique<orvo::config_toolkit::KvNewDesignData>(
                0, QString(), std::vector<QString>(), QString(), 0);
        }
        auto answer = std::move(newDesignAnswers.front());
        newDesignAnswers.pop_front();
        return answer;
    }
    QString selectDevice(const std::vector<orvo::config::ipc::KvDcDevice> &devices) override
    {
        record(QStringLiteral("selectDevice(%1)").arg(devices.size()));
        return next(deviceAnswers, QString());
    }
    QString deviceSupportLibraryLocation(const QString &currentPath) override
    {
        record(QStringLiteral("deviceSupportLibraryLocation(%1)").arg(currentPath));
        return next(libraryLocations, QString());
    }
    QString selectChoice(const QString &message,
                         const std::vector<orvo::config::ipc::KvParamChoice> &) override
    {
        record(QStringLiteral("selectChoice(%1)").arg(message));
        return next(choiceAnswers, QString());
    }
    void showError(const QString &text, const QString &info, const QString &) override
    {
        record(QStringLiteral("showError(%1|%2)").arg(text, info));
    }
    void showInformation(const QString &text, const QString &info, const QString &) override
    {
        record(QStringLiteral("showInformation(%1|%2)").arg(text, info));
    }
    void showWarning(const QString &text, const QString &info, const QString &) override
    {
        record(QStringLiteral("showWarning(%1|%2)").arg(text, info));
    }
    // As the real question: trusted kinds and remembered libraries pass
    // without asking; a queued yes is remembered.
    bool confirmDeviceSupportLibrary(const QString &path, int source) override
    {
        // Sources other than 1 and 2, and paths already remembered, pass without writing to the
        // trace or using an answer, so only real questions show up.
        if ((source != 1 && source != 2) || isDeviceSupportLibraryConfirmed(path))
            return true;
        record(QStringLiteral("confirmDeviceSupportLibrary(%1,%2)").arg(path).arg(source));
        // An unqueued answer counts as a refusal; only a yes is remembered, so a refused path is
        // asked about again next time.
        const bool yes = next(libraryConfirmations, false);
        if (yes)
            rememberDeviceSupportLibraryConfirmed(path);
        return yes;
    }

private:
    void record(const QString &call)
    {
        if (m_trace)
            *m_trace << call;
    }
    // Copies the front before popping it, so T must be copyable; newDesignData moves its
    // unique_ptr answers itself for that reason.
    template<typename T>
    static T next(std::deque<T> &queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }

    // Not owned, and may be null.
    QStringList *m_trace;
};

} // namespace kvtest
