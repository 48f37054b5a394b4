/*
 * Synthesises each named clip from oscillators, noise and filters. make looks the name up in the
 * recipes table and runs its function, which returns finished samples for a new SoundClip. The
 * one-shot recipes share a path: render calls a lambda once per frame, the lambda mixes layers
 * under their own envelopes, and finish fades the edges and sets the peak. engineHum goes its own
 * way because its ends must join. Fixed noise seeds make every run of a recipe give the same
 * samples.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/Dsp.h"
#include "engine/core/Log.h"

#include <cmath>
#include <functional>
#include <map>

namespace engine {

using namespace dsp;

namespace {

using Samples = std::vector<float>;

// Calls `sample(t)` for every frame of `seconds`, t in seconds.
Samples render(float seconds, const std::function<float(float)>& sample) {
    // The length is cut to whole frames: 0.035 s is 1543.5 frames and gives 1543. Frames must be
    // visited once each and in order, because the lambdas advance oscillators, noise and filters
    // as they go.
    Samples out(static_cast<size_t>(seconds * sampleRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = sample(static_cast<float>(i) / sampleRate);
    return out;
}

// The fades come before the scaling, so the peak is reached by what is left after them; the other
// way round, a clip whose loudest sample lies in a fade would end up too quiet.
Samples finish(Samples samples, float peak, float fadeIn = 0.002f, float fadeOut = 0.02f) {
    fadeEdges(samples, fadeIn, fadeOut);
    normalize(samples, peak);
    return samples;
}

// Harmonics of a whole-cycle base over exactly one second, with rough noise whose end is cross-faded
// into its start: sample N-1 runs on into sample 0 as it would into sample N.
Samples engineHum() {
    const size_t n = static_cast<size_t>(sampleRate);
    // 44100 / 8 rounds down to 5512 samples, an eighth of a second.
    const size_t crossfade = n / 8;
    const double base = Synth::engineHumHz;
    const float harmonicGains[] = {1.0f, 0.7f, 0.55f, 0.4f, 0.3f, 0.22f, 0.15f, 0.1f, 0.07f, 0.05f};
    const float harmonicPhases[] = {0.0f, 0.3f, 0.7f, 0.1f, 0.9f, 0.5f, 0.2f, 0.8f, 0.4f, 0.6f};

    Noise noise(0xe161e);
    Biquad rumble;
    rumble.lowPass(450.0f, 0.7f);
    // The extra samples are the noise as it would have gone on past the end of the loop; they are
    // blended into its beginning below.
    Samples grit(n + crossfade);
    for (float& g : grit) g = rumble.process(noise.next());

    Samples out(n);
    for (size_t i = 0; i < n; ++i) {
        // Runs from 0 to just short of 76. As 76 is a whole number, every harmonic also completes
        // whole cycles and meets its own start; the phase offsets, given as shares of a cycle,
        // shift each one without changing that.
        const double cycles = base * static_cast<double>(i) / n;
        double hum = 0.0;
        for (int k = 0; k < 10; ++k)
            hum += harmonicGains[k] * std::sin(2.0 * pi * ((k + 1) * cycles + harmonicPhases[k]));
        // Each firing puffs a little noise: a chugging texture that keeps the period of the hum.
        const float puff = 1.0f + 0.8f * static_cast<float>(std::sin(2.0 * pi * cycles));
        // At i = 0 only grit[n] is heard, the direct successor of the grit[n - 1] that ends the
        // loop. At i = 2756 both weights are about 0.707: square roots keep the sum of the squared
        // weights at 1, so the noise does not dip in loudness midway.
        const float fade = i < crossfade ? static_cast<float>(i) / crossfade : 1.0f;
        const float rough =
            i < crossfade ? std::sqrt(1 - fade) * grit[n + i] + std::sqrt(fade) * grit[i] : grit[i];
        out[i] = static_cast<float>(hum) + 1.5f * rough * puff;
    }
    // No finish here: its edge fades would put a gap into the hum at each wrap.
    normalize(out, 0.8f);
    return out;
}

// Layers a falling sine, a blast whose low-pass closes over time, and a steady low rumble. The
// rumble has the slowest decay: at 1.8 s its envelope is still near 0.08, which is why the clip
// needs the long 0.08 s fade-out.
Samples boom() {
    Noise noise(0xb00b);
    Sine thump;
    Biquad blast, rumble;
    rumble.lowPass(110.0f, 0.8f);
    return finish(render(1.8f,
                         [&](float t) {
                             blast.lowPass(glide(3500.0f, 180.0f, t / 1.4f), 0.7f);
                             // Drawn once per frame and fed to both filters, so blast and rumble
                             // are two bands of one noise. Little of it lies below 110 Hz, hence
                             // the rumble's larger gain.
                             const float white = noise.next();
                             return 1.0f * thump.next(glide(110.0f, 34.0f, t / 0.45f)) *
                                        attackDecay(t, 0.004f, 0.35f) +
                                    0.9f * blast.process(white) * attackDecay(t, 0.002f, 0.4f) +
                                    2.5f * rumble.process(white) * attackDecay(t, 0.01f, 0.7f);
                         }),
                  0.95f, 0.001f, 0.08f);
}

// Centre frequencies in Hz for the three band-passes in cry.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel vowelA{800, 1200, 2500}, vowelO{500, 900, 2400}, vowelE{450, 2000, 2600},
    vowelI{300, 2300, 3000}, vowelU{350, 700, 2400}, vowelAe{700, 1700, 2500};

struct CryShape {
    float seconds;
    float startHz, peakHz, endHz, peakAt; // pitch contour; peakAt as a share of the cry
    Vowel from, to;                       // the vowel slides from one to the other
    float breath;                         // share of noise in the voice
    float vibratoHz, vibratoDepth;
    std::uint32_t seed;
};

// A sawtooth voice through three formant band-passes: the formants make it read as a human vowel,
// the pitch glide as a cry rather than a note.
Samples cry(const CryShape& c) {
    Noise noise(c.seed);
    Saw voice;
    Sine vibrato;
    Biquad formants[3];
    const float formantGains[3] = {1.0f, 0.6f, 0.3f};
    const float bandwidths[3] = {90.0f, 110.0f, 150.0f};
    int tick = 0;
    return finish(render(c.seconds,
                         [&](float t) {
                             const float u = t / c.seconds;
                             // Retuning every 32 frames, about 0.7 ms, saves working out the
                             // coefficients for each sample. The first frame must retune, because
                             // a new Biquad passes its input through unchanged.
                             if (tick++ % 32 == 0) {
                                 const float f[3] = {lerp(c.from.f1, c.to.f1, u), lerp(c.from.f2, c.to.f2, u),
                                                     lerp(c.from.f3, c.to.f3, u)};
                                 // Q is centre over bandwidth, so a formant keeps its width in Hz
                                 // while its centre slides: 800 Hz over 90 Hz gives a Q of about
                                 // 8.9.
                                 for (int k = 0; k < 3; ++k) formants[k].bandPass(f[k], f[k] / bandwidths[k]);
                             }
                             // Each branch rescales its part of the cry to 0..1. For the first
                             // shape, u = 0.125 is halfway up from 340 to 520 Hz and gives about
                             // 420 Hz, the geometric mean; the peak comes at u = 0.25.
                             float hz = u < c.peakAt
                                            ? glide(c.startHz, c.peakHz, u / c.peakAt)
                                            : glide(c.peakHz, c.endHz, (u - c.peakAt) / (1 - c.peakAt));
                             // The depth is a share of the pitch: 0.02 at 520 Hz swings by about
                             // 10 Hz either way. A depth of 0 leaves the pitch alone.
                             hz *= 1.0f + c.vibratoDepth * vibrato.next(c.vibratoHz);
                             const float source = (1 - c.breath) * voice.next(hz) + c.breath * noise.next();
                             float sum = 0;
                             for (int k = 0; k < 3; ++k) sum += formantGains[k] * formants[k].process(source);
                             // A half cosine over the last 45 percent: 1 at u = 0.55, 0.5 at 0.775
                             // and 0 at the end.
                             const float release =
                                 u < 0.55f ? 1.0f : 0.5f + 0.5f * std::cos(pi * (u - 0.55f) / 0.45f);
                             return sum * std::min(1.0f, t / 0.025f) * release;
                         }),
                  0.9f);
}

// The position in this array gives the clip its name, the first being "cry1", so reordering the
// entries changes what existing names play.
constexpr CryShape cryShapes[] = {
    {0.55f, 340, 520, 260, 0.25f, vowelA, vowelO, 0.15f, 6.0f, 0.02f, 0xc41},  // "ow!"
    {0.80f, 520, 610, 330, 0.15f, vowelAe, vowelA, 0.25f, 7.0f, 0.04f, 0xc42}, // falling scream
    {0.32f, 650, 950, 720, 0.35f, vowelI, vowelE, 0.10f, 0.0f, 0.0f, 0xc43},   // "eek"
    {0.42f, 200, 235, 150, 0.30f, vowelU, vowelO, 0.35f, 0.0f, 0.0f, 0xc44},   // grunt
};

// Both layers start at full level and only decay, so the 0.5 ms fade-in from finish is the whole
// attack.
Samples click() {
    Noise noise(0xc1c);
    Sine tone;
    Biquad tick;
    tick.highPass(3000.0f, 0.7f);
    return finish(render(0.035f,
                         [&](float t) {
                             return tone.next(1800.0f) * std::exp(-t / 0.004f) +
                                    0.4f * tick.process(noise.next()) * std::exp(-t / 0.002f);
                         }),
                  0.7f, 0.0005f, 0.005f);
}

// Splits one noise signal into three bands that die at different speeds, 12 ms for the crack, 80
// ms for the body and 200 ms for the tail, so the sound darkens as it fades. The gliding sine adds
// weight below them.
Samples shot() {
    Noise noise(0x5407);
    Sine thump;
    Biquad crack, body, tail;
    crack.highPass(1200.0f, 0.7f);
    body.lowPass(900.0f, 0.7f);
    tail.lowPass(400.0f, 0.7f);
    return finish(render(0.6f,
                         [&](float t) {
                             const float white = noise.next();
                             return crack.process(white) * attackDecay(t, 0.0005f, 0.012f) +
                                    0.8f * body.process(white) * attackDecay(t, 0.001f, 0.08f) +
                                    0.7f * thump.next(glide(160.0f, 60.0f, t / 0.1f)) *
                                        attackDecay(t, 0.001f, 0.06f) +
                                    0.5f * tail.process(white) * attackDecay(t, 0.002f, 0.2f);
                         }),
                  0.95f, 0.0005f, 0.05f);
}

struct StepShape {
    float cutoffHz, decay, secondTapAt, thumpHz;
    std::uint32_t seed;
};

// Heel then toe: two filtered noise taps over a small low knock.
Samples step(const StepShape& s) {
    Noise noise(s.seed);
    Sine knock;
    Biquad filter;
    filter.lowPass(s.cutoffHz, 0.8f);
    return finish(render(0.14f,
                         [&](float t) {
                             // The second tap has half the level and its own clock, which must not
                             // run before secondTapAt. In the first shape it enters at 30 ms, when
                             // the first has decayed to about a third.
                             const float taps =
                                 attackDecay(t, 0.002f, s.decay) +
                                 (t >= s.secondTapAt ? 0.5f * attackDecay(t - s.secondTapAt, 0.002f, s.decay)
                                                     : 0.0f);
                             return filter.process(noise.next()) * taps +
                                    0.4f * knock.next(s.thumpHz) * attackDecay(t, 0.002f, 0.02f);
                         }),
                  0.6f, 0.001f, 0.02f);
}

// Named by position like the cries, from "step1".
constexpr StepShape stepShapes[] = {
    {700.0f, 0.025f, 0.030f, 95.0f, 0x57e1},
    {1100.0f, 0.020f, 0.025f, 110.0f, 0x57e2},
    {500.0f, 0.030f, 0.040f, 80.0f, 0x57e3},
};

Samples hit() {
    Noise noise(0x417);
    Sine thump;
    Biquad flesh;
    flesh.lowPass(350.0f, 0.7f);
    return finish(render(0.3f,
                         [&](float t) {
                             // The thump outlasts the noise, 70 ms of decay against 40, so the hit
                             // ends on its low tone.
                             return thump.next(glide(95.0f, 45.0f, t / 0.15f)) *
                                        attackDecay(t, 0.002f, 0.07f) +
                                    0.6f * flesh.process(noise.next()) * attackDecay(t, 0.001f, 0.04f);
                         }),
                  0.85f, 0.001f, 0.03f);
}

// Band-passed noise whose centre sweeps up and back down, like air rushing past.
Samples whoosh() {
    Noise noise(0x3005);
    Biquad air;
    const float seconds = 0.7f;
    return finish(render(seconds,
                         [&](float t) {
                             // The centre reaches 1800 Hz at u = 0.45; halfway up, at u = 0.225,
                             // it is near 735 Hz.
                             const float u = t / seconds;
                             air.bandPass(u < 0.45f ? glide(300.0f, 1800.0f, u / 0.45f)
                                                    : glide(1800.0f, 500.0f, (u - 0.45f) / 0.55f),
                                          1.5f);
                             // Squared, the half sine also leaves and meets zero with no slope, so
                             // the noise creeps in and out; it stands at one half at u = 0.25.
                             const float swell = std::sin(pi * u);
                             return air.process(noise.next()) * swell * swell;
                         }),
                  0.6f);
}

const std::map<std::string, std::function<Samples()>>& recipes() {
    static const std::map<std::string, std::function<Samples()>> table = [] {
        std::map<std::string, std::function<Samples()>> t{
            {"engine", engineHum}, {"boom", boom}, {"click", click},
            {"shot", shot},        {"hit", hit},   {"whoosh", whoosh},
        };
        // The lambda takes i by value because it runs long after the loop has ended.
        for (size_t i = 0; i < std::size(cryShapes); ++i)
            t["cry" + std::to_string(i + 1)] = [i] { return cry(cryShapes[i]); };
        for (size_t i = 0; i < std::size(stepShapes); ++i)
            t["step" + std::to_string(i + 1)] = [i] { return step(stepShapes[i]); };
        return t;
    }();
    return table;
}

} // namespace

// The names come out in the map's sorted order, not in the order the recipes were entered.
const std::vector<std::string>& Synth::clipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, recipe] : recipes()) n.push_back(name);
        return n;
    }();
    return names;
}

// Nothing is cached: each call with a known name runs the whole synthesis again and returns a
// separate clip.
std::shared_ptr<SoundClip> Synth::make(const std::string& name) {
    auto it = recipes().find(name);
    if (it == recipes().end()) {
        logError("audio: the synthesiser has no clip \"", name, "\"");
        return nullptr;
    }
    return std::make_shared<SoundClip>(name, it->second());
}

} // namespace engine
