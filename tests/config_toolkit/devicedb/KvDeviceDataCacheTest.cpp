/*
 * Tests a cache that keys loaded device records by exact path and returns shared records. Small
 * record structs are loaded through a counting loader that notes each path it is asked for, so
 * each test can tell a cache hit from a fresh load by the list of calls. The cache tests cover
 * reuse, exact key comparison, remembered failures, refusing a second record type on one key, and
 * throwing on an empty loader or on a stored success with no record. The remaining tests go
 * through KvDcDevice, which needs its cache pointer set before it can load a parent record and
 * then the child the parent names.
 */
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/devicedb/KvDcDevice.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;

namespace {

// Record that refers to another: child holds the child record's path, and an empty string means it
// names none.
struct Parent
{
    QString child;
};
// Record loaded by childLoader, whose text is the path it was loaded from, so a test can check
// which file a record came from.
struct Child
{
    QString text;
};
// Record type with no fields, used only to ask for a second kind under a key that already holds a
// Child.
struct Other
{
};

// A loader that counts its calls and answers from a table of texts; a path
// it does not know fails.
template<typename T>
struct CountingLoader
{
    // Produces the result for a path; set by childLoader or parentLoader.
    std::function<KvResultOrError<std::shared_ptr<T>>(const QString &)> answer;
    // Every path that reached the loader, in call order and with duplicates kept; tests compare it
    // to prove which requests missed the cache.
    QStringList calls;

    // The returned lambda captures this by pointer, so the CountingLoader must stay at its address
    // for as long as the function is used.
    KvDeviceDataLoader<T> loader()
    {
        return [this](const QString &path, bool validate) {
            // Every request in these tests passes validate as false, so a true value reaching a
            // loader fails the test.
            EXPECT_FALSE(validate);
            calls << path;
            return answer(path);
        };
    }
};

CountingLoader<Child> childLoader()
{
    CountingLoader<Child> l;
    // Paths starting with "bad" fail first, so "bad.xml" gives "Cannot read bad.xml"; an empty
    // path gets its own message; any other path yields a Child whose text is that path.
    l.answer = [](const QString &path) -> KvResultOrError<std::shared_ptr<Child>> {
        if (path.startsWith(QLatin1String("bad")))
            return KvError(-1, QStringLiteral("Cannot read %1").arg(path));
        if (path.isEmpty())
            return KvError(-1, QStringLiteral("No file name specified."));
        return std::make_shared<Child>(Child { path });
    };
    return l;
}

CountingLoader<Parent> parentLoader()
{
    CountingLoader<Parent> l;
    // The failure check comes before the split, so "bad:c.xml" gives an error and never a Parent
    // naming c.xml.
    l.answer = [](const QString &path) -> KvResultOrError<std::shared_ptr<Parent>> {
        if (path.startsWith(QLatin1String("bad")))
            return KvError(-1, QStringLiteral("Broken parent %1").arg(path));
        // "p:c" names the child c; "p" names none.
        return std::make_shared<Parent>(Parent { path.section(QLatin1Char(':'), 1) });
    };
    return l;
}

// The second request for a.xml gets the same shared pointer without reaching the loader, while
// b.xml is its own key with its own record, so the loader sees each path once.
TEST(DeviceDataCache, LoadsEachPathOnceAndSharesTheRecord)
{
    KvDeviceDataCache cache;
    auto l = childLoader();
    const auto first = cache.getOrLoad<Child>(QStringLiteral("a.xml"), false, l.loader());
    const auto second = cache.getOrLoad<Child>(QStringLiteral("a.xml"), false, l.loader());
    const auto other = cache.getOrLoad<Child>(QStringLiteral("b.xml"), false, l.loader());
    ASSERT_TRUE(first.hasValue());
    EXPECT_EQ(first.value(), second.value());
    EXPECT_EQ(first.value()->text, QStringLiteral("a.xml"));
    EXPECT_NE(other.value(), first.value());
    EXPECT_EQ(l.calls, (QStringList { "a.xml", "b.xml" }));
}

// Keys are compared as raw strings: a case change or a "./" segment makes a different key, so all
// three requests miss and load.
TEST(DeviceDataCache, PathsCompareExactly)
{
    KvDeviceDataCache cache;
    auto l = childLoader();
    cache.getOrLoad<Child>(QStringLiteral("/d/a.xml"), false, l.loader());
    cache.getOrLoad<Child>(QStringLiteral("/d/A.xml"), false, l.loader());
    cache.getOrLoad<Child>(QStringLiteral("/d/./a.xml"), false, l.loader());
    EXPECT_EQ(l.calls.size(), 3);
}

// Each parameter pairs a path with the error message its load must give.
class CachedFailure : public ::testing::TestWithParam<std::pair<const char *, const char *>>
{
};

// Failures are stored too: the second request returns the same code and message without calling
// the loader, so calls holds the path once.
TEST_P(CachedFailure, IsRememberedWithoutReadingAgain)
{
    KvDeviceDataCache cache;
    auto l = childLoader();
    const QString path = QString::fromUtf8(GetParam().first);
    for (int i = 0; i < 2; ++i) {
        const auto r = cache.getOrLoad<Child>(path, false, l.loader());
        ASSERT_FALSE(r.hasValue());
        EXPECT_EQ(r.error().code, -1);
        EXPECT_EQ(r.error().message(), QString::fromUtf8(GetParam().second));
    }
    EXPECT_EQ(l.calls, QStringList { path });
}

INSTANTIATE_TEST_SUITE_P(Cases, CachedFailure,
                         ::testing::Values(std::make_pair("bad.xml", "Cannot read bad.xml"),
                                           // The empty path is an ordinary key.
                                           std::make_pair("", "No file name specified.")));

// A key loaded as Child answers a request for Other with an "Incorrect file type" error and does
// not run the Other loader, and the Child entry is still served afterwards. A failed entry refuses
// another kind the same way. Only a.xml and bad.xml reach the child loader, two calls in all.
TEST(DeviceDataCache, AnotherRecordKindIsRefusedAndTheEntryStays)
{
    KvDeviceDataCache cache;
    auto l = childLoader();
    ASSERT_TRUE(cache.getOrLoad<Child>(QStringLiteral("a.xml"), false, l.loader()).hasValue());
    int otherCalls = 0;
    const KvDeviceDataLoader<Other> otherLoader = [&](const QString &, bool) {
        ++otherCalls;
        return KvResultOrError<std::shared_ptr<Other>>(std::make_shared<Other>());
    };
    const auto wrong = cache.getOrLoad<Other>(QStringLiteral("a.xml"), false, otherLoader);
    ASSERT_FALSE(wrong.hasValue());
    EXPECT_EQ(wrong.error().message(),
              QStringLiteral("Incorrect file type while parsing 'a.xml'."));
    EXPECT_EQ(otherCalls, 0);
    EXPECT_TRUE(cache.getOrLoad<Child>(QStringLiteral("a.xml"), false, l.loader()).hasValue());
    // A failed entry has its kind too.
    cache.getOrLoad<Child>(QStringLiteral("bad.xml"), false, l.loader());
    EXPECT_EQ(
        cache.getOrLoad<Other>(QStringLiteral("bad.xml"), false, otherLoader).error().message(),
        QStringLiteral("Incorrect file type while parsing 'bad.xml'."));
    EXPECT_EQ(l.calls.size(), 2);
}

// On a miss the cache calls the loader it was given, and calling an empty std::function throws
// std::bad_function_call, which passes out of getOrLoad.
TEST(DeviceDataCache, EmptyLoaderThrowsOnAMiss)
{
    KvDeviceDataCache cache;
    EXPECT_THROW(cache.getOrLoad<Child>(QStringLiteral("a.xml"), false, {}),
                 std::bad_function_call);
}

// The loader reports success but gives no record. The first request throws runtime_error, and the
// second throws as well with calls still at 1, so that outcome is kept under the key.
TEST(DeviceDataCache, StoredSuccessWithoutRecordThrowsOnEveryRequest)
{
    KvDeviceDataCache cache;
    int calls = 0;
    const KvDeviceDataLoader<Child> loader = [&calls](const QString &, bool) {
        ++calls;
        return KvResultOrError<std::shared_ptr<Child>>(KvError::success());
    };
    EXPECT_THROW(cache.getOrLoad<Child>(QStringLiteral("a.xml"), false, loader),
                 std::runtime_error);
    EXPECT_THROW(cache.getOrLoad<Child>(QStringLiteral("a.xml"), false, loader),
                 std::runtime_error);
    EXPECT_EQ(calls, 1);
}

// --- referenced records through a device -------------------------------------

struct ReferencedCase
{
    const char *title;
    const char *parentPath;
    const char *expected; // child text; "fallback"; or nullptr for failure
    // Expected error message, read only when expected is null.
    const char *failure;
    // Paths the child loader must have seen, in order; empty when the parent fails or names no
    // child.
    QStringList childCalls;
};

class Referenced : public ::testing::TestWithParam<ReferencedCase>
{
};

// getOrLoadReferenced loads the parent, gets the child path from it through childPath, and loads
// that child. An empty child path returns the fallback pointer without calling the child loader,
// and a parent error is returned as it is.
TEST_P(Referenced, LoadsTheChildTheParentNames)
{
    KvDeviceDataCache cache;
    KvDcDevice device;
    device.cache = &cache;
    auto parents = parentLoader();
    auto children = childLoader();
    // Static, so its address stays fixed; the fallback case compares the returned pointer with it.
    static const Child fallback;
    const std::function<QString(const Parent &)> childPath = [](const Parent &p) {
        return p.child;
    };
    const auto r = device.getOrLoadReferenced<Parent, Child>(
        QString::fromUtf8(GetParam().parentPath), false, childPath, parents.loader(),
        children.loader(), &fallback);
    if (!GetParam().expected) {
        ASSERT_FALSE(r.hasValue());
        EXPECT_EQ(r.error().message(), QString::fromUtf8(GetParam().failure));
    } else if (QByteArray(GetParam().expected) == "fallback") {
        EXPECT_EQ(r.value(), &fallback);
    } else {
        EXPECT_EQ(r.value()->text, QString::fromUtf8(GetParam().expected));
    }
    EXPECT_EQ(children.calls, GetParam().childCalls);
}

// The title field names each instance, so titles must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, Referenced,
    ::testing::Values(
        ReferencedCase { "Named", "p:c.xml", "c.xml", nullptr, { "c.xml" } },
        ReferencedCase { "NoneNamed", "p", "fallback", nullptr, {} },
        ReferencedCase { "ParentFails", "bad:c.xml", nullptr, "Broken parent bad:c.xml", {} },
        ReferencedCase {
            "ChildFails", "p:bad.xml", nullptr, "Cannot read bad.xml", { "bad.xml" } }),
    [](const auto &info) { return std::string(info.param.title); });

// Two devices that share one cache get the same child record, and the parent and child loaders
// each run only once, because both devices look up the same cache entries.
TEST(Referenced, DevicesOfOneCacheShareParentAndChild)
{
    KvDeviceDataCache cache;
    KvDcDevice one, two;
    one.cache = two.cache = &cache;
    auto parents = parentLoader();
    auto children = childLoader();
    const std::function<QString(const Parent &)> childPath = [](const Parent &p) {
        return p.child;
    };
    const auto a =
        one.getOrLoadReferenced<Parent, Child>(QStringLiteral("die:pins.xml"), false, childPath,
                                               parents.loader(), children.loader(), nullptr);
    const auto b =
        two.getOrLoadReferenced<Parent, Child>(QStringLiteral("die:pins.xml"), false, childPath,
                                               parents.loader(), children.loader(), nullptr);
    EXPECT_EQ(a.value(), b.value());
    EXPECT_EQ(parents.calls.size(), 1);
    EXPECT_EQ(children.calls.size(), 1);
}

// A device whose cache was never set returns an error from getOrLoad and never calls the loader.
TEST(DcDevice, WithoutACacheFailsInsteadOfCrashing)
{
    KvDcDevice device;
    device.name = QStringLiteral("X");
    auto l = childLoader();
    const auto r = device.getOrLoad<Child>(QStringLiteral("a.xml"), false, l.loader());
    ASSERT_FALSE(r.hasValue());
    EXPECT_TRUE(l.calls.isEmpty());
}

} // namespace
