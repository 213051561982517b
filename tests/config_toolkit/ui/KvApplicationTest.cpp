// The editor's application object passes the platform's open requests on.
#include "config_toolkit/ui/KvApplication.h"

#include <QFileOpenEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;

namespace {

TEST(KvApplication, PlatformOpenRequestBecomesOpenFile)
{
    auto *app = qobject_cast<KvApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr) << "the Gui test main makes the editor's application object";
    QSignalSpy spy(app, &KvApplication::openFile);
    QFileOpenEvent open(QStringLiteral("/tmp/some dir/board.pxcfg"));
    EXPECT_TRUE(QCoreApplication::sendEvent(app, &open));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "/tmp/some dir/board.pxcfg");

    // Other events keep the application's own handling.
    QEvent other(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(app, &other);
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
