/*
 * Measures the synthesised clips instead of comparing them with stored sound: length, level, quiet
 * ends, pitch and likeness to each other. The clips come from one bank that the tests share, read
 * through samplesOf. The last tests cover the bank itself, in its lookup by name and its replacing
 * of clips.
 */
#include "AudioSignal.h"

#include "engine/audio/ClipBank.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace audiotest;

namespace {

const ClipBank& bank() {
    // Synthesised on first use and then kept, so the clips are made once for all the tests that
    // read them. It is const, and tests that add clips build their own bank.
    static const ClipBank b = ClipBank::synthesised();
    return b;
}

std::vector<float> samplesOf(const std::string& name) {
    auto clip = bank().find(name);
    // An unknown name gives an empty vector, so callers that read the first or last sample check
    // the size first.
    return clip ? clip->samples() : std::vector<float>{};
}

TEST(Synth, EveryClipIsAudibleUnclippedAndOfItsLength) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {{"engine", 1.0f, 1.0f},  {"boom", 1.0f, 2.5f},    {"cry1", 0.25f, 1.0f},
                          {"cry2", 0.25f, 1.0f},   {"cry3", 0.25f, 1.0f},   {"cry4", 0.25f, 1.0f},
                          {"click", 0.01f, 0.08f}, {"shot", 0.2f, 0.8f},    {"step1", 0.05f, 0.25f},
                          {"step2", 0.05f, 0.25f}, {"step3", 0.05f, 0.25f}, {"hit", 0.1f, 0.5f},
                          {"whoosh", 0.4f, 1.2f}};
    // A clip added to the synthesiser fails here until it gets a row in the table, and a renamed
    // one fails the lookup below.
    ASSERT_EQ(Synth::clipNames().size(), std::size(cases));
    for (const Case& c : cases) {
        auto clip = bank().find(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        // The engine's two bounds are equal, so its loop must last exactly one second.
        EXPECT_GE(clip->duration(), c.minSeconds) << c.name;
        EXPECT_LE(clip->duration(), c.maxSeconds) << c.name;
        EXPECT_GT(rms(clip->samples()), 0.02f) << c.name;
        EXPECT_LE(peak(clip->samples()), 1.0f) << c.name;
    }
}

TEST(Synth, OneShotsStartAndEndAtRest) {
    for (const std::string& name : Synth::clipNames()) {
        // The engine is a loop and need not start or end at zero; its seam has a test of its own.
        if (name == "engine") continue;
        const std::vector<float> s = samplesOf(name);
        ASSERT_FALSE(s.empty()) << name;
        EXPECT_LT(std::abs(s.front()), 0.01f) << name;
        EXPECT_LT(std::abs(s.back()), 0.01f) << name;
    }
}

TEST(Synth, SameClipOnEveryRun) {
    // Compares a newly made clip with the bank's sample for sample, so any noise in it has to be
    // repeatable.
    for (const char* name : {"engine", "boom", "cry2", "step1"})
        EXPECT_EQ(Synth::make(name)->samples(), samplesOf(name)) << name;
}

TEST(Synth, EngineLoopWrapsWithoutAClick) {
    const std::vector<float> s = samplesOf("engine");
    ASSERT_GT(s.size(), 2u);
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    // The step across the wrap is an ordinary one, not merely below the largest.
    EXPECT_LT(std::abs(s.front() - s.back()), 0.5f * largestStep);
}

TEST(Synth, EngineHumsAtItsBaseFrequency) {
    const float hz = autocorrelationHz(samplesOf("engine"), 40.0f, 120.0f);
    EXPECT_NEAR(hz, Synth::engineHumHz, 1.5f);
    // The limits are fixed here as well, because the check above would follow engineHumHz wherever
    // it was moved.
    EXPECT_GE(hz, 60.0f);
    EXPECT_LE(hz, 90.0f);
}

TEST(Synth, CriesAreDistinctVoices) {
    const std::vector<float> cries[] = {samplesOf("cry1"), samplesOf("cry2"), samplesOf("cry3"),
                                        samplesOf("cry4")};
    for (int a = 0; a < 4; ++a) {
        // A human voice: the pitch sits where people yelp, not in a hum or a whistle.
        const std::vector<float> head(cries[a].begin(), cries[a].begin() + 4410);
        // The head is the first 4410 samples, 0.1 s, which the minimum of 0.25 s for cries leaves
        // room for.
        const float pitch = autocorrelationHz(head, 120.0f, 1200.0f);
        EXPECT_GT(pitch, 150.0f) << "cry" << a + 1;
        EXPECT_LT(pitch, 1000.0f) << "cry" << a + 1;
        for (int b = a + 1; b < 4; ++b) {
            const size_t n = std::min(cries[a].size(), cries[b].size());
            double dot = 0, ea = 0, eb = 0;
            for (size_t i = 0; i < n; ++i) {
                dot += double(cries[a][i]) * cries[b][i];
                ea += double(cries[a][i]) * cries[a][i];
                eb += double(cries[b][i]) * cries[b][i];
            }
            // Identical clips would score 1 and unrelated ones near 0. The absolute value makes an
            // inverted copy count as the same voice.
            EXPECT_LT(std::abs(dot) / std::sqrt(ea * eb), 0.5) << "cry" << a + 1 << " vs cry" << b + 1;
        }
    }
}

TEST(ClipBank, SharesClipsAndNamesAnUnknownOne) {
    // Compares pointers: both lookups must return the one shared clip, not equal copies.
    EXPECT_EQ(bank().find("boom"), bank().find("boom"));
    LogCapture log;
    EXPECT_EQ(bank().find("bom"), nullptr);
    EXPECT_TRUE(log.contains("error: audio: unknown sound clip \"bom\""));
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(Synth::make("bom"), nullptr);
    EXPECT_TRUE(log.contains("no clip \"bom\""));
}

TEST(ClipBank, AddReplacesByName) {
    ClipBank b;
    b.add(std::make_shared<SoundClip>("x", std::vector<float>(10)));
    auto second = std::make_shared<SoundClip>("x", std::vector<float>(20));
    b.add(second);
    // The second clip took the place of the first under the same name, where a second entry would
    // make the size 2.
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(b.find("x"), second);
}

} // namespace
