#include "palpix/model/KvConfiguration.h"

#include <gtest/gtest.h>

// The Gui test suite runs under a QApplication.
TEST(KvRunsWithoutGui, IsFalseUnderAWidgetsApplication)
{
    EXPECT_FALSE(orvo::palpix::runsWithoutGui());
}
