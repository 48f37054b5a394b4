/*
 * Turns a recording into line-based text and back. writeRecording puts a format line first, then
 * tagged lines for the values, and seals it all with a checksum line. parseRecording checks the
 * format, then the seal, then the lines, and gives out a recording only when the whole text has
 * passed. The two must change together: a tag, field order or number format altered in one has to
 * be matched in the other.
 */
#include "game/replay/Recording.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace game {

namespace {

constexpr const char* kMagic = "ragride-recording";

std::string number(float f) {
    char s[32];
    std::snprintf(s, sizeof s, "%.9g", double(f)); // enough digits to read back the same float
    return s;
}

const char* sourceName(engine::InputSource s) {
    switch (s) {
    case engine::InputSource::Keyboard:
        return "keyboard";
    case engine::InputSource::Screen:
        return "screen";
    case engine::InputSource::Script:
        return "script";
    case engine::InputSource::Controller:
        return "controller";
    }
    return "script";
}

// Writer and parser both call this and must pass it the same bytes: the text from the first line
// through the line break before the end line.
std::string checksumOf(const std::string& body) {
    Fnv64 h;
    h.add(body);
    return hex64(h.value);
}

// Reads the words of one line; the last field may be "the rest of the line" (names with spaces).
struct Words {
    std::istringstream in;
    explicit Words(const std::string& line) : in(line) {}
    bool word(std::string& w) { return bool(in >> w); }
    template <class T> bool value(T& v) { return bool(in >> v); }
    // Skips leading blanks, then takes what is left with its inner spaces; false when nothing is
    // left.
    bool rest(std::string& w) {
        std::getline(in >> std::ws, w);
        return !w.empty();
    }
    bool done() {
        std::string extra;
        return !(in >> extra);
    }
};

bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The number has to fill the word: "0.5" passes, "0.5x" stops at the x and fails, as does an
    // empty word.
    return !s.empty() && !*end;
}

bool parseHex(const std::string& s, uint64_t& out) {
    // The length is fixed so that a hash with a digit lost is refused; strtoull alone would take
    // it as another number.
    if (s.size() != 16) return false;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 16);
    return !*end;
}

} // namespace

// Each entry holds from its frame until the next one. With entries at frames 0 and 100, frame 99
// gets the first and frame 100 the second; before the first entry the time is 1/60 s. The early
// break needs the entries in ascending frame order.
float Recording::frameTime(long frame) const {
    float t = 1.0f / 60.0f;
    for (const FrameTime& ft : frameTimes) {
        if (ft.frame > frame) break;
        t = ft.seconds;
    }
    return t;
}

std::string writeRecording(const Recording& r) {
    std::ostringstream s;
    s << kMagic << " " << Recording::kFormat << "\n";
    // The parser refuses a build line with nothing after the tag, so an empty build is written as
    // a word.
    s << "build " << (r.build.empty() ? "unknown" : r.build) << "\n";
    s << "content " << r.contentHash << "\n";
    s << "seed " << r.seed << "\n";
    s << "scene " << r.scene << "\n";
    // A pose of -1 means none and gets no line; the parser then keeps the default of -1.
    if (r.pose >= 0) s << "pose " << r.pose << "\n";
    {
        char c[160];
        // 17 digits bring a double back exactly, 9 digits a float.
        std::snprintf(c, sizeof c, "clock %.17g %.17g %.9g %.9g\n", r.clock.time, r.clock.unscaledTime,
                      double(r.clock.timeScale), double(r.clock.fixedDeltaTime));
        s << c;
    }
    for (const StoredValue& v : r.settings)
        s << "set " << v.key << " " << (v.kind.empty() ? "absent" : v.kind + " " + v.value) << "\n";
    s << "frames " << r.frames << "\n";
    for (const Recording::FrameTime& ft : r.frameTimes) s << "dt " << ft.frame << " " << number(ft.seconds) << "\n";
    using K = engine::InputWrite::Kind;
    // Written in the order held, which must be by frame: the parser refuses a frame lower than the
    // one before.
    for (const Recording::Write& rw : r.writes) {
        const engine::InputWrite& w = rw.write;
        s << "w " << rw.frame << " ";
        switch (w.kind) {
        case K::Hold:
            s << "hold " << sourceName(w.source) << " " << (w.down ? 1 : 0) << " " << w.name;
            break;
        case K::Key:
            s << "key " << (w.down ? 1 : 0) << " " << w.name;
            break;
        case K::TouchDown:
        case K::TouchMove:
            s << "touch " << (w.kind == K::TouchDown ? "down " : "move ") << w.id << " " << number(w.position.x)
              << " " << number(w.position.y);
            break;
        case K::TouchUp:
            s << "touch up " << w.id;
            break;
        case K::Click:
            s << "click " << w.name;
            break;
        case K::Clear:
            s << "clear";
            break;
        }
        s << "\n";
    }
    for (const WorldCheck& c : r.checks)
        s << "check " << c.frame << " " << c.bodies << " " << hex64(c.positions) << " " << hex64(c.angles) << " "
          << hex64(c.velocities) << " " << hex64(c.spins) << " " << c.impacts << " " << c.fractures << " "
          << c.severed << " " << c.score << " " << number(c.flyTime) << "\n";
    const std::string body = s.str();
    return body + "end " + checksumOf(body) + "\n";
}

RecordingParse parseRecording(const std::string& text) {
    RecordingParse out;
    // Returns out with only the error set, so a refusal never carries a recording.
    auto fail = [&out](const std::string& why) {
        out.error = why;
        return out;
    };
    const size_t firstEnd = text.find('\n');
    const std::string first = text.substr(0, firstEnd);
    {
        Words w(first);
        std::string magic;
        long format = 0;
        if (!w.word(magic) || magic != kMagic || !w.value(format))
            return fail("not a ragride recording (the first line should read \"" + std::string(kMagic) + " " +
                        std::to_string(Recording::kFormat) + "\")");
        // Tested before the checksum, so a newer file is reported as newer even if its seal would
        // not match here.
        if (format > Recording::kFormat)
            return fail("made by a newer version of the game (recording format " + std::to_string(format) +
                        ", this build reads " + std::to_string(Recording::kFormat) + ")");
        if (format < 1) return fail("unknown recording format " + std::to_string(format));
    }
    // The last line seals the file: without it the file was cut short.
    size_t endAt = text.rfind("\nend ");
    if (endAt == std::string::npos || text.back() != '\n')
        return fail("truncated: the closing \"end\" line with the checksum is missing");
    // The line break plus "end " is 5 characters. The body keeps that line break, as it did when
    // the writer hashed it, and the seal starts right after the 5.
    const std::string body = text.substr(0, endAt + 1);
    // Line ends are stripped from the seal only; a carriage return within the body still counts
    // toward the checksum.
    std::string sealed = text.substr(endAt + 5);
    while (!sealed.empty() && (sealed.back() == '\n' || sealed.back() == '\r')) sealed.pop_back();
    if (sealed != checksumOf(body)) return fail("edited or damaged: the checksum does not match its contents");

    Recording r;
    std::istringstream lines(body);
    std::string line;
    int lineNo = 0;
    bool sawFrames = false, sawContent = false;
    while (std::getline(lines, line)) {
        ++lineNo;
        // The count goes up before the skip, so messages give the line's number in the file. The
        // first line was read above.
        if (lineNo == 1 || line.empty()) continue;
        Words w(line);
        std::string tag;
        w.word(tag);
        bool ok = true;
        auto bad = [&](const std::string& expected) {
            return fail("line " + std::to_string(lineNo) + ": expected " + expected + ", got \"" + line + "\"");
        };
        if (tag == "build") {
            ok = w.rest(r.build);
        } else if (tag == "content") {
            ok = w.word(r.contentHash) && w.done();
            sawContent = ok;
        } else if (tag == "seed") {
            ok = w.value(r.seed) && w.done();
        } else if (tag == "scene") {
            ok = w.value(r.scene) && w.done() && r.scene >= 0;
        } else if (tag == "clock") {
            std::string scale, step;
            ok = w.value(r.clock.time) && w.value(r.clock.unscaledTime) && w.word(scale) && w.word(step) && w.done() &&
                 parseFloat(scale, r.clock.timeScale) && parseFloat(step, r.clock.fixedDeltaTime) &&
                 r.clock.fixedDeltaTime > 0;
        } else if (tag == "pose") {
            ok = w.value(r.pose) && w.done() && r.pose >= 0;
        } else if (tag == "set") {
            StoredValue v;
            ok = w.word(v.key) && w.word(v.kind);
            // An absent key is held as an empty kind, which writeRecording turns back into
            // "absent".
            if (ok && v.kind == "absent") {
                v.kind.clear();
                ok = w.done();
            } else if (ok) {
                ok = (v.kind == "int" || v.kind == "float" || v.kind == "string");
                // A string takes the rest of the line and may be empty, so that read is not
                // tested; an int or float must be one word with nothing after it. The value stays
                // text and is not checked as a number here.
                if (ok && v.kind == "string")
                    std::getline(w.in >> std::ws, v.value);
                else
                    ok = ok && w.word(v.value) && w.done();
            }
            if (!ok) return bad("set KEY int|float|string VALUE or set KEY absent");
            r.settings.push_back(v);
        } else if (tag == "frames") {
            ok = w.value(r.frames) && w.done() && r.frames >= 0;
            sawFrames = ok;
        } else if (tag == "dt") {
            Recording::FrameTime ft{};
            std::string s;
            ok = w.value(ft.frame) && w.word(s) && parseFloat(s, ft.seconds) && w.done() && ft.seconds > 0 &&
                 ft.seconds < 1;
            if (!ok) return bad("dt FRAME SECONDS");
            r.frameTimes.push_back(ft);
        } else if (tag == "w") {
            Recording::Write rw{};
            std::string kind;
            // When the frame or the kind can't be read, ok is false and control falls through to
            // the last branch, which leads to the refusal below.
            ok = w.value(rw.frame) && rw.frame >= 0 && w.word(kind);
            engine::InputWrite& iw = rw.write;
            using K = engine::InputWrite::Kind;
            if (ok && kind == "hold") {
                std::string source;
                int down = 0;
                iw.kind = K::Hold;
                ok = w.word(source) && w.value(down) && w.rest(iw.name);
                iw.down = down != 0;
                if (source == "screen")
                    iw.source = engine::InputSource::Screen;
                else if (source == "script")
                    iw.source = engine::InputSource::Script;
                else if (source == "controller")
                    iw.source = engine::InputSource::Controller;
                else
                    ok = false; // keyboard holds follow from keys
            } else if (ok && kind == "key") {
                int down = 0;
                iw.kind = K::Key;
                ok = w.value(down) && w.rest(iw.name);
                iw.down = down != 0;
            } else if (ok && kind == "touch") {
                std::string phase, x, y;
                ok = w.word(phase) && w.value(iw.id);
                if (ok && phase == "up") {
                    iw.kind = K::TouchUp;
                    ok = w.done();
                } else if (ok && (phase == "down" || phase == "move")) {
                    iw.kind = phase == "down" ? K::TouchDown : K::TouchMove;
                    ok = w.word(x) && w.word(y) && parseFloat(x, iw.position.x) && parseFloat(y, iw.position.y) &&
                         w.done();
                } else {
                    ok = false;
                }
            } else if (ok && kind == "click") {
                iw.kind = K::Click;
                ok = w.rest(iw.name);
            } else if (ok && kind == "clear") {
                iw.kind = K::Clear;
                ok = w.done();
            } else {
                ok = false;
            }
            if (!ok) return bad("w FRAME hold|key|touch|click|clear ...");
            // Equal frames are allowed, as several inputs can fall in one frame: 10, 10, 12
            // passes, while 10, 9 does not.
            if (!r.writes.empty() && rw.frame < r.writes.back().frame) return bad("input in frame order");
            r.writes.push_back(rw);
        } else if (tag == "check") {
            WorldCheck c;
            std::string p, a, v, s, fly;
            // The hashes are read as words first because the stream would take them as decimal
            // numbers. Their order is positions, angles, velocities, spins, as in writeRecording.
            ok = w.value(c.frame) && w.value(c.bodies) && w.word(p) && w.word(a) && w.word(v) && w.word(s) &&
                 w.value(c.impacts) && w.value(c.fractures) && w.value(c.severed) && w.value(c.score) &&
                 w.word(fly) && w.done() && parseHex(p, c.positions) && parseHex(a, c.angles) &&
                 parseHex(v, c.velocities) && parseHex(s, c.spins) && parseFloat(fly, c.flyTime);
            if (!ok) return bad("check FRAME BODIES 4 hashes IMPACTS FRACTURES SEVERED SCORE FLYTIME");
            r.checks.push_back(c);
        } else {
            // An unknown tag refuses the whole recording, so a new kind of line needs a branch
            // above.
            return fail("line " + std::to_string(lineNo) + ": unknown entry \"" + tag + "\"");
        }
        if (!ok) return bad(tag + " with its values");
    }
    // A matching checksum only shows that the text is unchanged, so these two lines are also
    // required. Build, seed, scene, clock and pose may be left out and keep their defaults.
    if (!sawContent) return fail("the content hash line is missing");
    if (!sawFrames) return fail("the frames line is missing");
    out.recording = std::move(r);
    return out;
}

} // namespace game
