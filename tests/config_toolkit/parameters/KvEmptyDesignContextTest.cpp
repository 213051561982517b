/*
 * Tests a design context that holds no design. Its lookups return empty results, report "not
 * found", or echo their input back. Connections and mux-arm ports set on it are stored in simple
 * slots that ignore most of the keys given.
 */
#include "KvParametersFixtures.h"

#include "config_toolkit/parameters/KvEmptyDesignContext.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using fitter::fitlib::KvFitChipLocation;
using parameters::KvEmptyDesignContext;

namespace {

// Parses the text into a chip location for the lookups below.
KvFitChipLocation at(const char *text)
{
    return KvFitChipLocation::fromString(QString::fromUtf8(text));
}

// Only the last list set is kept, whatever the name it was set under, and it is returned for any
// location. Setting an empty list clears it.
TEST(EmptyDesignContext, KeepsTheConnectionsSetOnItWhateverTheLocation)
{
    KvEmptyDesignContext context;
    EXPECT_TRUE(context.connectionsOf(at("a[0]")).isEmpty());
    context.setConnectionsOf("x", { "a[0]" });
    EXPECT_EQ(context.connectionsOf(at("b[7].c[1]")), QStringList { "a[0]" });
    context.setConnectionsOf("y", { "a[1]", "a[2]" });
    EXPECT_EQ(context.connectionsOf(at("a[0]")), (QStringList { "a[1]", "a[2]" }));
    context.setConnectionsOf("x", {});
    EXPECT_TRUE(context.connectionsOf(at("a[0]")).isEmpty());
}

// Ports are keyed by arm index alone. "other" sees the ports set under "m" at index 1, index 0 has
// none, and setting index 1 again replaces its ports.
TEST(EmptyDesignContext, KeepsMuxArmPortsPerArmIndexOnly)
{
    KvEmptyDesignContext context;
    context.setMuxArmPorts("m", 1, { "p[0]" });
    EXPECT_EQ(context.muxArmPorts("other", 1), QStringList { "p[0]" });
    EXPECT_TRUE(context.muxArmPorts("m", 0).isEmpty());
    context.setMuxArmPorts("m", 1, { "p[2]" });
    EXPECT_EQ(context.muxArmPorts("m", 1), QStringList { "p[2]" });
}

TEST(EmptyDesignContext, AnswersNeutrally)
{
    KvEmptyDesignContext context;
    EXPECT_EQ(context.location(), QString());
    EXPECT_EQ(context.deviceId(), QString());
    EXPECT_EQ(context.displayNameOf("a[1].b[2]"), "a[1].b[2]");
    EXPECT_EQ(context.pinDisplayNameOf("no location"), "no location");
    EXPECT_TRUE(context.aliasesOf(at("a[1]")).isEmpty());
    EXPECT_EQ(context.identifierNameAt(at("a[1]")), QString());
    EXPECT_FALSE(context.hasPersonalityAt(at("a[1]")));
    EXPECT_TRUE(context.findPersonalities(".*").empty());
    const auto byName = context.personalityByName("counter1");
    EXPECT_FALSE(byName.hasValue());
    // A name lookup fails with code -1 and the message "not found".
    EXPECT_EQ(byName.error(), KvError(-1, "not found"));
    const parameters::KvConnectionOptions &options = context.connectionOptions("a[0].b[0]", "");
    EXPECT_FALSE(options.multipleAllowed);
    EXPECT_TRUE(options.candidates.empty());
    // One shared record for every reference and every context.
    EXPECT_EQ(&options, &KvEmptyDesignContext().connectionOptions("z[0]", "f"));
}

// Resolution keeps the text exactly as given. On failure the code is -1 and the message is the one
// KvFitChipLocation::parse gives for the same text.
TEST(EmptyDesignContext, ResolvesTheTextAsGivenOrFailsWithTheParseMessage)
{
    KvEmptyDesignContext context;
    const auto resolved = context.resolveLocation("a[1].b[2]");
    ASSERT_TRUE(resolved.hasValue());
    EXPECT_EQ(resolved.value().text(), "a[1].b[2]");

    const auto failed = context.resolveLocation("ab");
    EXPECT_FALSE(failed.hasValue());
    EXPECT_EQ(failed.error().code, -1);
    EXPECT_EQ(failed.error().message(), KvFitChipLocation::parse("ab").error().message());
    EXPECT_FALSE(failed.error().message().isEmpty());
}

} // namespace
