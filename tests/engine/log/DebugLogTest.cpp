/*
 * Checks that DebugLog starts out silent, writes while verbose and ends each line with a newline,
 * so an empty string still gives an empty line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/log/DebugLog.h"

namespace {

TEST(DebugLogTest, WritesLinesOnlyWhileVerbose) {
    std::ostringstream out;
    engine::DebugLog log(out);
    log.Write("hidden");
    EXPECT_EQ(out.str(), "");
    log.SetVerbose(true);
    log.Write("Level 3 loaded");
    log.Write("");
    EXPECT_EQ(out.str(), "Level 3 loaded\n\n");
    log.SetVerbose(false);
    log.Write("hidden again");
    EXPECT_EQ(out.str(), "Level 3 loaded\n\n");
}

} // namespace
