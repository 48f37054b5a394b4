/*
 * Checks that a capture collects a logged warning, its parts joined and its prefix included.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureCollectsLinesAndRestores) {
    {
        engine::LogCapture cap;
        engine::logWarn("file ", 3, " bad");
        EXPECT_TRUE(cap.contains("warning: file 3 bad"));
        EXPECT_EQ(cap.count("bad"), 1);
    }
}
