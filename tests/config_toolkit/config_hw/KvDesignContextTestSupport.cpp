/*
 * Sends Qt messages to a handler that keeps debug-level text in a list shared across the file
 * while a KvDebugLineCatcher exists. The constructor clears earlier lines, and the destructor
 * reinstalls the handler it displaced.
 */
#include "KvDesignContextTestSupport.h"

#include <QtGlobal>

namespace kvtest {

namespace {

QStringList designContextCaughtLines;
QtMessageHandler designContextPreviousHandler = nullptr;

void designContextCatchMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Messages of every other type are dropped, not forwarded.
    if (type == QtDebugMsg)
        designContextCaughtLines.append(text);
}

} // namespace

KvDebugLineCatcher::KvDebugLineCatcher()
{
    designContextCaughtLines.clear();
    designContextPreviousHandler = qInstallMessageHandler(designContextCatchMessage);
}

KvDebugLineCatcher::~KvDebugLineCatcher() { qInstallMessageHandler(designContextPreviousHandler); }

QStringList KvDebugLineCatcher::lines() const { return designContextCaughtLines; }

} // namespace kvtest
