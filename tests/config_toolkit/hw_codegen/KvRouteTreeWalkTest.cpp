// The order every connectivity generator walks the routes in, and the route
// trees that are refused with the net named instead of being read past.
#include "KvConnectivityTestChip.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/hw_codegen/KvConnectivityGenException.h"
#include "config_toolkit/hw_codegen/KvRouteTreeWalk.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::config_toolkit;
using config_hw::codegen::KvConnectivityGenException;
using config_hw::codegen::KvRouteTreeWalk;
using kvtest::ConnectivityTestChip;
using kvtest::ConnRoutes;
using kvtest::ConnTree;

namespace {

// Holds one net from src[0].out[0] to dst[0].in[0] and three spare wires on x[0]. Each case builds
// its own tree from these, so every error names the same net.
struct WalkFixture
{
    WalkFixture()
    {
        src = chip.port(QStringLiteral("src[0]"), QStringLiteral("out"));
        dst = chip.port(QStringLiteral("dst[0]"), QStringLiteral("in"));
        a = chip.wire(QStringLiteral("a"), QStringLiteral("x[0]"));
        b = chip.wire(QStringLiteral("b"), QStringLiteral("x[0]"));
        c = chip.wire(QStringLiteral("c"), QStringLiteral("x[0]"));
        net = chip.net(src, { dst });
    }
    ConnectivityTestChip chip;
    const kvtest::ConnPort *src, *dst;
    const kvtest::ConnWire *a, *b, *c;
    const kvtest::ConnNet *net;
};

// Renders each step as fullName@depth in walk order, so one comparison checks both order and
// depth.
QStringList walkNames(const KvRouteTreeWalk &walk)
{
    QStringList names;
    for (const auto &step : walk.steps())
        names << QStringLiteral("%1@%2").arg(step.resource->fullName()).arg(step.depth);
    return names;
}

TEST(RouteTreeWalk, DepthFirstFromTheRootChildrenByFullName)
{
    WalkFixture f;
    // The tree lists c before a; a's subtree is walked whole before c.
    const ConnTree tree = ConnectivityTestChip::tree(
        { { f.src, f.c }, { f.src, f.a }, { f.a, f.dst }, { f.a, f.b } });
    // The root is the one resource that no entry lists as a child. Children are visited sorted by
    // full name, so dst[0].in[0] precedes x[0].b under a.
    const KvRouteTreeWalk walk(*f.net, tree);
    EXPECT_EQ(
        QStringList({ "src[0].out[0]@0", "x[0].a@1", "dst[0].in[0]@2", "x[0].b@2", "x[0].c@1" }),
        walkNames(walk));
    // parent is an index into steps, and -1 for the root: step 3, x[0].b, points at step 1,
    // x[0].a.
    EXPECT_EQ(-1, walk.steps()[0].parent);
    EXPECT_EQ(1, walk.steps()[3].parent);
}

TEST(RouteTreeWalk, NetsInNameOrder)
{
    ConnectivityTestChip chip;
    ConnRoutes routes;
    // Blocks are added out of name order; walkAll must still return the walks sorted by net name,
    // which here is the source port's full name.
    for (const char *block : { "m[0]", "b[0]", "z[0]", "a[1]" }) {
        const auto *source = chip.port(QString::fromLatin1(block), QStringLiteral("o"));
        const auto *sink = chip.port(QString::fromLatin1(block), QStringLiteral("i"));
        routes[chip.net(source, { sink })] = ConnectivityTestChip::path({ source, sink });
    }
    QStringList names;
    for (const auto &walk : KvRouteTreeWalk::walkAll(routes))
        names << walk.net().name;
    EXPECT_EQ(QStringList({ "a[1].o[0]", "b[0].o[0]", "m[0].o[0]", "z[0].o[0]" }), names);
}

struct BrokenTreeCase
{
    const char *name;
    std::function<ConnTree(WalkFixture &)> tree;
    // This is only the tail after the common prefix naming the net; the test adds the prefix
    // itself.
    const char *message;
};

class RouteTreeWalkBrokenTest : public ::testing::TestWithParam<BrokenTreeCase>
{
};

// Nothing loops, nothing reads past a missing entry: each broken form is an
// error that names the net.
TEST_P(RouteTreeWalkBrokenTest, NamesTheNet)
{
    WalkFixture f;
    const ConnTree tree = GetParam().tree(f);
    try {
        KvRouteTreeWalk walk(*f.net, tree);
        FAIL() << "accepted";
    } catch (const KvConnectivityGenException &e) {
        EXPECT_EQ(QStringLiteral("The route of net 'src[0].out[0]' is not a tree: ")
                      + QString::fromUtf8(GetParam().message),
                  e.message());
    }
}

// Cases go by the check that trips: no root, several roots, a child lacking its own entry, a
// resource reached twice, entries left unreached, and a null child.
INSTANTIATE_TEST_SUITE_P(
    Rows, RouteTreeWalkBrokenTest,
    ::testing::Values(
        BrokenTreeCase { "Empty", [](WalkFixture &) { return ConnTree(); }, "it has no root" },
        BrokenTreeCase { "Cycle",
                         [](WalkFixture &f) {
                             // Both wires are children, so nothing qualifies as root; a pure cycle
                             // reports the same as an empty tree.
                             return ConnectivityTestChip::tree({ { f.a, f.b }, { f.b, f.a } });
                         },
                         "it has no root" },
        BrokenTreeCase { "TwoRoots",
                         [](WalkFixture &f) {
                             // src and b are each nobody's child.
                             return ConnectivityTestChip::tree({ { f.src, f.a }, { f.b, f.dst } });
                         },
                         "it has more than one root" },
        BrokenTreeCase { "ChildWithoutEntry",
                         [](WalkFixture &f) {
                             ConnTree tree = ConnectivityTestChip::path({ f.src, f.a, f.dst });
                             // dst stays listed under a, but its own entry is removed; the message
                             // gives the resource kind and full name.
                             tree.erase(f.dst);
                             return tree;
                         },
                         "Port: dst[0].in[0] has no entry of its own" },
        BrokenTreeCase {
            "TwoParents",
            [](WalkFixture &f) {
                // dst sits under both a and b, and the second visit is the error.
                return ConnectivityTestChip::tree(
                    { { f.src, f.a }, { f.src, f.b }, { f.a, f.dst }, { f.b, f.dst } });
            },
            "Port: dst[0].in[0] is reached twice" },
        BrokenTreeCase {
            "CycleBelowTheRoot",
            [](WalkFixture &f) {
                // src is the sole root, so finding the root passes; the walk then comes back to a
                // from b, and a is named.
                return ConnectivityTestChip::tree({ { f.src, f.a }, { f.a, f.b }, { f.b, f.a } });
            },
            "Wire: a is reached twice" },
        BrokenTreeCase {
            "UnreachedRing",
            [](WalkFixture &f) {
                // The ring a-b has no root of its own, and src never reaches it, so it shows up as
                // entries left unvisited by the walk from src.
                return ConnectivityTestChip::tree({ { f.src, f.dst }, { f.a, f.b }, { f.b, f.a } });
            },
            "its root does not reach every resource" },
        BrokenTreeCase { "NullResource",
                         [](WalkFixture &f) {
                             ConnTree tree = ConnectivityTestChip::path({ f.src, f.dst });
                             // Adds a null child under dst, which is otherwise a leaf.
                             tree[f.dst].push_back(nullptr);
                             return tree;
                         },
                         "it holds a null resource" }),
    [](const ::testing::TestParamInfo<BrokenTreeCase> &info) { return info.param.name; });

// Every row uses a valid two-port path, so only the net itself can cause the error that walkAll
// throws.
TEST(RouteTreeWalk, NetsWithoutBothEndsAreRefused)
{
    ConnectivityTestChip chip;
    const auto *source = chip.port(QStringLiteral("s[0]"), QStringLiteral("o"));
    const auto *sink = chip.port(QStringLiteral("s[0]"), QStringLiteral("i"));
    const struct
    {
        const kvtest::ConnNet *net;
        QString message;
    } rows[] = {
        { chip.net(source, {}), QStringLiteral("The routed net 's[0].o[0]' has no other port.") },
        { chip.net(nullptr, { sink }), QStringLiteral("The routed net '' has no source port.") },
        { chip.net(source, { sink, nullptr }),
          QStringLiteral("The routed net 's[0].o[0]' has a missing port.") },
        { nullptr, QStringLiteral("A routed net is missing.") },
    };
    // Each row gets a fresh routes map, so one bad net is seen at a time; the net with a null
    // source has an empty name, which the message quotes as ''.
    for (const auto &row : rows) {
        ConnRoutes routes;
        routes[row.net] = ConnectivityTestChip::path({ source, sink });
        try {
            KvRouteTreeWalk::walkAll(routes);
            // ADD_FAILURE rather than FAIL, because FAIL would return from the test and skip the
            // remaining rows.
            ADD_FAILURE() << row.message.toStdString();
        } catch (const KvConnectivityGenException &e) {
            EXPECT_EQ(row.message, e.message());
        }
    }
}

} // namespace
