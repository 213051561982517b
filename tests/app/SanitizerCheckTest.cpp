// The end-to-end runner's own check: a sanitizer report in a child program
// that fails anyway (exit code 1, an "Error:" line) must still fail the
// test, through the report on standard error or the sanitizer's exit code.
#include "common/KvTestUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The failures runChecked records for one run of the probe, and the run.
struct ProbeRun
{
    kvtest::CliRun run;
    std::vector<std::string> failures;
};

ProbeRun runProbe(const char *mode)
{
    ProbeRun result;
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        result.run = kvtest::runChecked(
            QStringLiteral(KV_SANITIZER_PROBE), {},
            { QStringLiteral("KV_SANITIZER_PROBE=%1").arg(QLatin1String(mode)) });
    }
    for (int i = 0; i < failures.size(); ++i)
        result.failures.push_back(failures.GetTestPartResult(i).message());
    return result;
}

struct ProbeCase
{
    const char *mode;
    const char *report; // on standard error
    int exitCode; // with the exit codes of the test environment
};

class SanitizerCheck : public ::testing::TestWithParam<ProbeCase>
{
};

TEST_P(SanitizerCheck, ReportInAFailingChildFailsTheTest)
{
#ifndef KV_TEST_SANITIZE
    GTEST_SKIP() << "built without sanitizers";
#endif
    const ProbeRun probe = runProbe(GetParam().mode);
    EXPECT_EQ(probe.run.out, "Error: probe failed as asked\n");
    ASSERT_EQ(probe.failures.size(), 1u) << probe.run.err.toStdString();
    EXPECT_THAT(probe.failures[0], ::testing::HasSubstr("sanitizer report in"));
    EXPECT_THAT(probe.failures[0], ::testing::HasSubstr(GetParam().report));
    // CTest (and .ci/run) give each sanitizer its exit code. Under clang
    // the three share one runtime and so one exit code, the last one read
    // (UndefinedBehaviorSanitizer's); the report itself is checked above.
    if (qgetenv("ASAN_OPTIONS").contains("exitcode=86")) {
#ifdef __clang__
        EXPECT_EQ(probe.run.exitCode, kvtest::ubsanExitCode);
#else
        EXPECT_EQ(probe.run.exitCode, GetParam().exitCode);
#endif
    }
}

INSTANTIATE_TEST_SUITE_P(
    Probe, SanitizerCheck,
    ::testing::Values(
        ProbeCase { "undefined", "runtime error: signed integer overflow", kvtest::ubsanExitCode },
        ProbeCase { "address", "ERROR: AddressSanitizer: heap-buffer-overflow",
                    kvtest::asanExitCode },
        ProbeCase { "leak", "ERROR: LeakSanitizer: detected memory leaks", kvtest::asanExitCode }),
    [](const ::testing::TestParamInfo<ProbeCase> &info) { return std::string(info.param.mode); });

TEST(SanitizerCheckClean, FailingChildWithoutReportPasses)
{
    const ProbeRun probe = runProbe("none");
    EXPECT_EQ(probe.run.exitCode, 1);
    EXPECT_TRUE(probe.failures.empty());
}

// A report that did not reach standard error still shows in the exit code.
TEST(SanitizerCheckClean, SanitizerExitCodeAloneIsAReport)
{
    for (int code : { kvtest::asanExitCode, kvtest::lsanExitCode, kvtest::ubsanExitCode }) {
        kvtest::CliRun run;
        run.exitCode = code;
        EXPECT_FALSE(kvtest::sanitizerReport(run).isEmpty()) << code;
    }
    kvtest::CliRun failed;
    failed.exitCode = 1;
    failed.err = QStringLiteral("Error: something\n");
    EXPECT_TRUE(kvtest::sanitizerReport(failed).isEmpty());
}

} // namespace
