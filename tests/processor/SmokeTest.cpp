/*
 * Checks that the processor constructs and exposes exactly 90 parameters.
 */
#include "processor/VastrelAudioProcessor.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { VastrelAudioProcessor p; EXPECT_EQ(p.getParameters().size(), 90); }
