/*
 * Checks the configurator backend handler when no design is open and its three service pointers
 * are null, along with the helpers that turn toolkit errors and thrown exceptions into the
 * interface's error records. toKvErr carries the given error type over whether the result
 * succeeded or failed. runWithErr writes a thrown message into the record. runOrThrow rethrows as
 * a Thrift exception or passes the lambda's value through.
 */
#include "config_toolkit/ipc/impl/KvBackendResults.h"
#include "config_toolkit/ipc/impl/KvConfiguratorBackendImpl.h"

#include <gtest/gtest.h>

namespace ipc = orvo::config::ipc;
using orvo::config_toolkit::KvError;
using orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl;
using orvo::config_toolkit::ipc::impl::toKvErr;

namespace {

TEST(BackendNoDesign, AnswersWithoutDesign)
{
    // No design is opened, so both calls below take the handler's no-design path.
    KvConfiguratorBackendImpl handler(nullptr, nullptr, nullptr, false);
    ipc::KvErr err;
    handler.setConfiguratorSetting(err, "c", "n", "v", "t");
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.message, "No design file is open");
    EXPECT_EQ(err.type, ipc::KvErrType::UNSPECIFIED);
    EXPECT_FALSE(handler.isModified());

    std::string json;
    // Without a design the schematic query gives an empty JSON object, not an empty string.
    handler.getSchematicJson(json, ipc::KvDiagramType::PACKAGE, "X[0]");
    EXPECT_EQ(json, "{}");
}

TEST(BackendResults, ToKvErrKeepsTypeWhateverTheOutcome)
{
    const ipc::KvErr ok = toKvErr(KvError::success(), ipc::KvErrType::INVALID_DESIGN_FILE);
    EXPECT_TRUE(ok.success);
    EXPECT_EQ(ok.type, ipc::KvErrType::INVALID_DESIGN_FILE);
    const ipc::KvErr failed = toKvErr(KvError(-1, QStringLiteral("gr\u00fcn")),
                                      ipc::KvErrType::FILE_LOCKED);
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.message, "gr\xc3\xbcn");
    EXPECT_EQ(failed.type, ipc::KvErrType::FILE_LOCKED);
    // The conversion leaves Thrift's optional-field flag for success unset.
    EXPECT_FALSE(failed.__isset.success);
}

} // namespace

namespace {

TEST(BackendResults, OnlyThriftExceptionsLeaveAnOperation)
{
    using orvo::config_toolkit::ipc::impl::runOrThrow;
    using orvo::config_toolkit::ipc::impl::runWithErr;
    ipc::KvErr err;
    err.success = true;
    // err starts as success so the test shows runWithErr overwriting it.
    runWithErr(err, [] { throw std::out_of_range("invalid key"); });
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.message, "invalid key");
    EXPECT_EQ(err.type, ipc::KvErrType::UNSPECIFIED);

    try {
        runOrThrow([]() -> int { throw std::runtime_error("boom"); });
        FAIL() << "no exception";
    } catch (const apache::thrift::TException &e) {
        EXPECT_STREQ(e.what(), "boom");
    }
    EXPECT_EQ(runOrThrow([] { return 7; }), 7);
}

} // namespace
