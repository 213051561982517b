#ifdef KV_TEST_GUI
#include "config_toolkit/ui/KvApplication.h"
#endif
#include <QCoreApplication>

#include <gtest/gtest.h>

// The command-line road runs under a console application; only suites of the
// Gui parts (built with KV_TEST_GUI) get the editor's application object (a
// QApplication), on the offscreen platform so that they run headless.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KV_TEST_GUI
    qputenv("QT_QPA_PLATFORM", "offscreen");
    orvo::config_toolkit::KvApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
