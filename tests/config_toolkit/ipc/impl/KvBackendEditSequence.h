/*
 * Runs one fixed series of edits on SYN5-CAT[0] through the ConfiguratorBackendIf interface alone,
 * so the same steps and checks apply to any implementation of it. It removes the personality at
 * blk[0].aux[0] twice, places a new one there, places a mux on blk[0] and points its second
 * selector, sets an alias, unlocks one route, and finally checks which locations hold
 * personalities. Fatal assertions end the sequence at the first failed step, so callers wrap it in
 * ASSERT_NO_FATAL_FAILURE; saving and comparing are left to them.
 */
#pragma once

// The edit sequence of tests/data/design_manager/BK/README.md on the
// design edits/design.orvo, through any backend (a handler in process or a
// client of the loopback server); saving it gives golden/edits.orvo.

#include "config/ipc/ConfiguratorBackend.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kvtest {

inline void runBackendEditSequence(orvo::config::ipc::ConfiguratorBackendIf &backend)
{
    namespace ipc = orvo::config::ipc;
    const std::string device = "SYN5-CAT[0]";

    ipc::KvErr removed;
    backend.removePersonality(removed, "blk[0].aux[0]", device);
    ASSERT_TRUE(removed.success) << removed.message;
    // Removing from a location without a personality succeeds.
    backend.removePersonality(removed, "blk[0].aux[0]", device);
    EXPECT_TRUE(removed.success) << removed.message;

    // Placed anew with its values and lock reason.
    ipc::KvPersonalityResult placed;
    backend.updatePersonality(placed, "blk[0].aux[0]", "core", "placed here", "bitag",
                              { { "label", "gamma" } }, device);
    ASSERT_TRUE(placed.error.success) << placed.error.message;
    ASSERT_TRUE(placed.__isset.personality);
    EXPECT_EQ(placed.personality.lockReason, "placed here");
    EXPECT_EQ(placed.personality.identifierName, "tagB");
    ASSERT_EQ(placed.personality.parameters.size(), 1u);
    EXPECT_EQ(placed.personality.parameters[0].value, "gamma");

    ipc::KvPersonalityResult mux;
    // An empty name and lock reason are accepted; the mux gets two selector parameters offering
    // the same choices.
    backend.updatePersonality(mux, "blk[0]", "", "", "bimux", {}, device);
    ASSERT_TRUE(mux.error.success) << mux.error.message;
    ASSERT_EQ(mux.personality.parameters.size(), 2u);
    EXPECT_EQ(mux.personality.parameters[0].id, "sel#MUX#0");
    EXPECT_EQ(mux.personality.parameters[1].id, "sel#MUX#1");
    EXPECT_EQ(mux.personality.parameters[0].choices, mux.personality.parameters[1].choices);

    ipc::KvErr arm;
    backend.setParamValue(arm, "blk[0]", "sel#MUX#1", "ovak[0].amuxa[1]", device);
    ASSERT_TRUE(arm.success) << arm.message;

    ipc::KvErr aliased;
    backend.setAliases(aliased, "blk[0]", device, { "pick" });
    EXPECT_TRUE(aliased.success);

    ipc::KvRouteUpdate unlock;
    // The route id joins its two ends with ';'; setting locked to an empty resource list unlocks
    // it, and the result is not checked.
    unlock.id = "blk[0].sub[0].q[0];peri[0].clk_in[0]";
    unlock.__set_locked(ipc::KvRouteResources());
    ipc::KvErr routed;
    backend.updateRoute(routed, unlock, device);

    std::set<std::string> locations;
    backend.getPersonalityLocations(locations, device);
    EXPECT_EQ(locations,
              (std::set<std::string> { "blk[0]", "blk[0].aux[0]", "blk[0].sub[0]", "ovak[0]",
                                       "peri[0]" }));
}

} // namespace kvtest
