/*
 * Runs a default engine for three frames and checks the count.
 */
#include <gtest/gtest.h>
#include "platform/core/engine.h"
TEST(Smoke, EngineRuns) { sky::Engine e; e.runFrames(3); EXPECT_EQ(e.time().frameCount(), 3); }
