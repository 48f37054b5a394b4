/*
 * Turns the command line into an Options record and holds the help text. Parsing is one pass over
 * the arguments: each name either sets a flag or also consumes the argument after it, and the
 * first error stops the pass and is returned as a message. Rules that span several options are
 * applied after the pass, so options may come in either order. On an error the record may be half
 * filled, so the caller should not run with it.
 */
#include "app/Options.h"

#include <cstdlib>
#include <sstream>

namespace app {

// One raw string literal, so its line breaks and spacing are printed as typed. The text must not
// contain a closing parenthesis directly followed by a double quote, which would end the literal.
// The pointer refers to static storage and needs no freeing.
const char* usage() {
    return R"(ragride - a 2D rag-doll stunt game

usage: ragride [options]

  --headless            run without window or sound device, at a fixed 1/60 s frame time
  --demo                play the bundled scripted run from the start-up scene to the finish
  --scene N|FILE.json   start in scene N (0 start-up, 1 menu, 2 match, 3+ samples) or any scene file
  --level N             choose level N (stored as the current level) before starting
  --vehicle N           choose vehicle N before starting
  --frames N            headless: stop after N frames
  --input FILE          drive the buttons, keys and touches from a scripted input file
                        (see docs/scripted-input.md)
  --save-dir DIR        keep the settings store in DIR instead of $XDG_DATA_HOME/ragride
  --lang RU|EN          language of the texts
  --screenshot FILE     save a PNG of frame --at-frame N (also headless)
  --at-frame N          the frame for --screenshot
  --dump TYPE,...       print, when the run ends, a JSON array of every component of these types
                        (all types when the list is "all"): object path, type and fields
  --dump-at N           also print the dump at frame N
  --autodrive           in the match, drive as a new player would: the gas held, Turn when the
                        vehicle lies on its back, backing up when it is held up
  --record-input FILE   with --autodrive: write what the driver pressed, from the match's first
                        frame, as a scripted input file (--input plays the run again)
  --playtest            drive every menu level with every vehicle (or the --level and --vehicle
                        given) that way, headless and without touching the save, and print a
                        Markdown table of what each run scored; with --input, the script
                        drives instead
  --seed N              seed of the run's random draws (cries, turned copies); 0 by default
  --record FILE         write the match run to FILE: settings, seed, input and world checks
  --replay FILE         re-run a recording (headless: compare its world checks and exit 3 at
                        the first frame that differs; in a window: watch it)
  --batch PLAN          headless: play the runs of a plan file side by side on every core and
                        write one CSV row per run (see docs/batch-runs.md)
  --jobs N              threads for --batch (default: every core)
  --csv FILE            where --batch writes its rows (default: standard output)
  --code CODE           start the set-up of a share code (level, vehicle, pose, figures, seed)
  --soak SECONDS        headless: play the match (--level, --vehicle) as --autodrive does for
                        SECONDS of game time, clicking "Play again" at each finish, and write a
                        line a game minute of the objects held (scripts/soak.sh, docs/soak.md)
  --help                show this text

Keys in the window: Right/D gas, Left/A brake (then reverse), Space nitro and fire, T turn the
vehicle over, Esc pause and resume, F3 frame statistics; the left mouse button is a touch.

Sample scenes: --scene 3 the jump-and-run course (arrows move, Space jumps, Ctrl walks);
--scene 4 the 3D car course (Left/Right drive and tilt the car, Ctrl rights it).
Game pads: right trigger gas, left trigger brake, A/X nitro and fire, B/Y turn, Start pause.
In a replay: Space pause, Right one frame, Up/Down faster/slower, Esc back to the result.
)";
}

// Returns nothing on success. A repeated option overwrites its earlier value, except --dump, which
// adds to the list. A field whose option is absent keeps its default, and -1 there means "not
// given" for numbers where 0 is a real choice, such as level or frame 0.
std::optional<std::string> parseOptions(int argc, char** argv, Options& o) {
    auto number = [](const std::string& flag, const std::string& v, long& out) -> std::optional<std::string> {
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        // strtol leaves `end` at the first character it did not use: "12" ends at the terminator
        // and passes, "12x" stops at the x and is refused. An empty string also ends at the
        // terminator and would read as 0, hence its own check. Negatives are refused, so a user
        // cannot type the -1 that marks an unset option.
        if (v.empty() || *end || n < 0) return flag + " needs a whole number, got \"" + v + "\"";
        out = n;
        return std::nullopt;
    };
    // Starts at 1 because argument 0 is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            // `i` is captured by reference, so taking the value also moves the loop past it. With
            // "--level 3 --demo" the loop next sees --demo and not 3.
            return std::string(argv[++i]);
        };
        auto need = [&](std::string& out) -> std::optional<std::string> {
            auto v = value();
            // `out` is left alone when the command line ends here, so the field keeps what it had.
            if (!v) return a + " needs a value";
            out = *v;
            return std::nullopt;
        };
        std::optional<std::string> err;
        std::string v;
        long n = 0;
        // Names are compared whole, so "--level=3" matches nothing and falls through to the
        // unknown option error; the value has to be an argument of its own.
        if (a == "--headless")
            o.headless = true;
        else if (a == "--demo")
            o.demo = true;
        else if (a == "--autodrive")
            o.autodrive = true;
        else if (a == "--playtest")
            o.playtest = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--scene")
            err = need(o.scene);
        else if (a == "--input")
            err = need(o.input);
        else if (a == "--record-input")
            err = need(o.recordInput);
        else if (a == "--save-dir")
            err = need(o.saveDir);
        else if (a == "--screenshot")
            err = need(o.screenshot);
        else if (a == "--record")
            err = need(o.record);
        else if (a == "--replay")
            err = need(o.replay);
        else if (a == "--batch")
            err = need(o.batch);
        else if (a == "--csv")
            err = need(o.csv);
        else if (a == "--code")
            err = need(o.code);
        else if (a == "--lang") {
            err = need(o.lang);
            // Checked only if a value was there, so the message about a missing value is not
            // replaced. The comparison is exact: "en" is refused.
            if (!err && o.lang != "RU" && o.lang != "EN") err = "--lang takes RU or EN";
        } else if (a == "--frames" || a == "--at-frame" || a == "--dump-at" || a == "--level" ||
                   a == "--vehicle" || a == "--seed" || a == "--jobs" || a == "--soak") {
            err = need(v);
            // The two steps share `err`: a missing value skips the number check, and either
            // failure skips the store below.
            if (!err) err = number(a, v, n);
            if (!err) {
                // The last branch takes whatever is left, which is --vehicle. A new numeric option
                // needs its name in the condition above and a branch here, or its number would end
                // up in `vehicle`.
                if (a == "--frames")
                    o.frames = n;
                else if (a == "--at-frame")
                    o.screenshotFrame = n;
                else if (a == "--dump-at")
                    o.dumpAt = n;
                else if (a == "--level")
                    o.level = int(n);
                else if (a == "--seed")
                    o.seed = n;
                else if (a == "--jobs")
                    o.jobs = int(n);
                else if (a == "--soak")
                    o.soak = n;
                else
                    o.vehicle = int(n);
            }
        } else if (a == "--dump") {
            err = need(v);
            if (!err) {
                // Set apart from the list because "--dump all" leaves the list empty, just as no
                // --dump at all does.
                o.dumpRequested = true;
                std::stringstream s(v);
                std::string t;
                // Empty pieces and "all" are dropped: "Camera,,all" adds Camera alone, so "all"
                // does not widen a list that names a type.
                while (std::getline(s, t, ','))
                    if (!t.empty() && t != "all") o.dump.push_back(t);
            }
        } else {
            err = "unknown option " + a;
        }
        if (err) return err;
    }
    if (o.soak >= 0) o.headless = true; // a soak is for watching the process, not the screen
    // Frame 0 is a valid choice, so only the default of -1 counts as missing.
    if (!o.screenshot.empty() && o.screenshotFrame < 0) return std::string("--screenshot needs --at-frame N");
    return std::nullopt;
}

} // namespace app
