#!/usr/bin/env python3
"""Makes damaged copies of shipped scene, template, input and store files, runs the game headless on
each, and writes the Markdown table of what every one got (docs/damaged-inputs.md).

    scripts/damaged_inputs.py [--binary build/ragride] [--out docs/damaged-inputs.md]

Each run gets its own copy of content/ (RAGRIDE_CONTENT_DIR) with one file damaged. A run counts as
a crash when a signal or a sanitizer ends it, a hang when it outlives the time limit, silent when it
exits 0 without an error line although the input was damaged."""
import argparse, os, re, shutil, sqlite3, subprocess, sys, tempfile, threading, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIMIT = 60

def sub_first(text, pattern, repl):
    out, n = re.subn(pattern, repl, text, count=1)
    assert n == 1, pattern
    return out

# (what, file under content/, how to damage its text, scene to start)
CONTENT = [
    ("colour as a list of words", "templates/figures/stick1.json",
     lambda t: sub_first(t, r'"color": "#[0-9a-f]+"', '"color": ["red", "green", "blue"]'), "2"),
    ("number beyond double (1e400)", "templates/figures/stick1.json",
     lambda t: sub_first(t, r'"mass": [0-9.]+', '"mass": 1e400'), "2"),
    ("figure mass 1e38", "templates/figures/stick1.json",
     lambda t: sub_first(t, r'"mass": [0-9.]+', '"mass": 1e38'), "2"),
    ("negative mass", "templates/figures/stick1.json",
     lambda t: sub_first(t, r'"mass": [0-9.]+', '"mass": -3'), "2"),
    ("body position beyond float (1e39)", "templates/figures/stick1.json",
     lambda t: sub_first(t, r'"position": \[[^\]]*\]', '"position": [1e39, 0]'), "2"),
    ("layer 4294967297", "templates/figures/stick1.json",
     lambda t: sub_first(t, r'"layer": [0-9]+', '"layer": 4294967297'), "2"),
    ("sorting order 2^64-1", "templates/levels/level1.json",
     lambda t: sub_first(t, r'"sortingOrder": -?[0-9]+', '"sortingOrder": 18446744073709551615'), "2"),
    ("negative font size", "scenes/match.json",
     lambda t: sub_first(t, r'"fontSize": [0-9]+', '"fontSize": -28'), "2"),
    ("reference resolution 0 x 0", "scenes/match.json",
     lambda t: sub_first(t, r'"referenceResolution": \[[^\]]*\]', '"referenceResolution": [0, 0]'), "2"),
    ("box size negative", "templates/levels/level1.json",
     lambda t: sub_first(t, r'"isTrigger": true, "size": \[[^\]]*\]', '"isTrigger": true, "size": [-30, 7.5]'), "2"),
    ("terrain point 1e30", "templates/levels/hazard-level.json",
     lambda t: sub_first(t, r'"loops": \[\s*\[\s*\[[^\]]*\]', '"loops": [[[1e30, 0]'), "2"),
    ("nitro speed 1e9", "templates/levels/level2.json",
     lambda t: sub_first(t, r'"type": "Nitro", "speed": [0-9.]+', '"type": "Nitro", "speed": 1e9'), "2"),
    ("match without its level manager", "scenes/match.json",
     lambda t: sub_first(t, r'\{"type": "LevelManager", "levels": \[[^\]]*\]\},', ''), "2"),
    ("match without its camera", "scenes/match.json",
     lambda t: sub_first(t, r'\{"type": "Camera"[^}]*\}', '{"type": "Canvas"}'), "2"),
    ("level without its terrain", "templates/levels/level2.json",
     lambda t: sub_first(t, r'\{"type": "Terrain2D"[^}]*\}\}', ''), "2"),
    ("level without its finish", "templates/levels/level2.json",
     lambda t: sub_first(t, r'"tag": "Finish"', '"tag": "Untagged"'), "2"),
    ("truncated scene file", "scenes/match.json", lambda t: t[: len(t) // 2], "2"),
    ("binary garbage as a template", "templates/levels/level1.json", lambda t: "\x00\xff\x13garbage" * 50, "2"),
    ("unknown field", "templates/levels/level1.json",
     lambda t: sub_first(t, r'"type": "Nitro",', '"type": "Nitro", "sped": 3,'), "2"),
    ("level template broken, opened from the menu", "templates/levels/level1.json",
     lambda t: t[: len(t) // 3], "menu-click"),
]

def deep_scene(depth):
    return '{"name": "n", "children": [' * depth + "{}" + "]}" * depth

def run(binary, args, env_extra=None, stdin=None):
    env = dict(os.environ, LC_ALL="C", ASAN_OPTIONS="detect_leaks=0")
    env.update(env_extra or {})
    start = time.time()
    try:
        p = subprocess.run([binary, "--headless"] + args, capture_output=True, text=True, errors="replace",
                           timeout=LIMIT, env=env)
    except subprocess.TimeoutExpired:
        return "HANG", f"still running after {LIMIT} s", time.time() - start
    err = p.stderr
    if p.returncode < 0 or "AddressSanitizer" in err or "runtime error" in err or "Assertion" in err:
        return "CRASH", (err.strip().splitlines() or ["signal %d" % -p.returncode])[-1][:160], time.time() - start
    lines = [l for l in err.splitlines() if l.startswith(("error:", "warning:", "ragride:"))
             and "downloads are off" not in l]
    first = lines[0] if lines else ""
    return p.returncode, first, time.time() - start

def classify(rc, first, damaged=True):
    if rc in ("HANG", "CRASH"):
        return rc
    if rc != 0:
        return f"error, exit {rc}"
    if first:
        return "logged, runs on" if damaged else "runs"
    return "SILENT" if damaged else "accepted"

def clean(msg, tmp):
    msg = msg.replace(tmp, "…").replace("|", "\\|")
    # Nested templates make long paths; the end names the damaged file, object and field.
    return msg if len(msg) <= 220 else msg[:70] + " … " + msg[-150:]

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "ragride"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "damaged-inputs.md"))
    a = ap.parse_args()
    rows = []
    tmp = tempfile.mkdtemp(prefix="ragride-damaged-")
    try:
        menu_click = os.path.join(tmp, "click.input")
        with open(menu_click, "w") as f:
            f.write("20 click Canvas/Levels/Level1\n200 quit\n")
        for what, rel, damage, scene in CONTENT:
            content = os.path.join(tmp, "content")
            shutil.rmtree(content, ignore_errors=True)
            shutil.copytree(os.path.join(ROOT, "content"), content)
            path = os.path.join(content, rel)
            with open(path, encoding="utf-8", errors="surrogateescape") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(damage(text))
            args = ["--save-dir", os.path.join(tmp, "save"), "--frames", "300"]
            args += ["--scene", "1", "--input", menu_click] if scene == "menu-click" else ["--scene", scene]
            rc, first, secs = run(a.binary, args, {"RAGRIDE_CONTENT_DIR": content})
            rows.append(("scene/template", f"{what} (`{rel}`)", classify(rc, first), clean(first, tmp)))
        for depth in (200, 11000):
            p = os.path.join(tmp, f"deep{depth}.json")
            with open(p, "w") as f:
                f.write(deep_scene(depth))
            rc, first, _ = run(a.binary, ["--scene", p, "--frames", "5"])
            rows.append(("scene/template", f"objects nested {depth} deep", classify(rc, first), clean(first, tmp)))

        demo = open(os.path.join(ROOT, "content", "demo", "demo-run.input")).read()
        scripts = [
            ("CRLF line endings (the demo run)", demo.replace("\n", "\r\n"), False),
            ("unknown button name", "10 press Jmup\n20 quit\n", True),
            ("unknown key name", "10 key Esc down\n20 quit\n", True),
            ("trailing words", "10 press Jump now\n20 quit\n", True),
            ("frame number beyond 64 bits", "99999999999999999999 quit\n", True),
            ("3,000,000 events over 1,000 frames",
             "".join(f"{i // 3000} tap Jump\n" for i in range(3_000_000)) + "1000 quit\n", False),
        ]
        for what, text, damaged in scripts:
            p = os.path.join(tmp, "s.input")
            with open(p, "w", newline="") as f:
                f.write(text)
            rc, first, secs = run(a.binary, ["--demo", "--input", p, "--save-dir", os.path.join(tmp, "save")]
                                  if "demo" in what else
                                  ["--input", p, "--frames", "1100" if "events" in what else "100",
                                   "--scene", "0", "--save-dir", os.path.join(tmp, "save")])
            note = clean(first, tmp) if damaged or rc != 0 else f"runs ({secs:.0f} s)"
            rows.append(("input script", what, classify(rc, first, damaged), note))
        for what, p in (("a folder", tmp), ("a missing file", os.path.join(tmp, "none.input"))):
            rc, first, _ = run(a.binary, ["--input", p, "--frames", "5"])
            rows.append(("input script", what, classify(rc, first), clean(first, tmp)))

        def store(what, make, hold=False, side=None):
            d = os.path.join(tmp, "store-" + str(len(rows)))
            os.makedirs(d)
            path = os.path.join(d, "prefs.sqlite3")
            make(path)
            if side is not None:
                open(path + ".pending", "wb").write(side)
            lock = None
            if hold:
                lock = sqlite3.connect(path, isolation_level=None, timeout=0)
                lock.execute("BEGIN IMMEDIATE")
            rc, first, secs = run(a.binary, ["--scene", "1", "--frames", "120", "--level", "1", "--save-dir", d])
            if lock:
                lock.execute("ROLLBACK")
                lock.close()
            note = clean(first, tmp) + (f" ({secs:.1f} s for 120 frames)" if hold else "")
            rows.append(("store", what, classify(rc, first), note))
            if hold:
                # The next start, unlocked: the writes the lock kept out must be there.
                rc, first, _ = run(a.binary, ["--scene", "1", "--frames", "5", "--save-dir", d])
                c = sqlite3.connect(path)
                got = c.execute("SELECT value FROM prefs WHERE key = 'curLevel'").fetchone()
                c.close()
                kept = got is not None and got[0] == 1 and not os.path.exists(path + ".pending")
                rows.append(("store", "the next start after the locked run", "merged" if kept else "LOST",
                             f"curLevel {got[0] if got else 'missing'} in the store, side file "
                             + ("removed" if not os.path.exists(path + ".pending") else "still there")))

        def good(path):
            c = sqlite3.connect(path)
            c.execute("PRAGMA journal_mode=WAL")
            c.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind "
                      "IN ('int','float','string')), value NOT NULL)")
            c.execute("INSERT INTO prefs VALUES ('totalScore', 'int', 5)")
            c.commit()
            c.close()
        def garbage(path):
            open(path, "wb").write(os.urandom(4096))
        def truncated(path):
            good(path)
            data = open(path, "rb").read()
            open(path, "wb").write(data[: len(data) // 2 + 100])
        def foreign(path):
            c = sqlite3.connect(path)
            c.execute("CREATE TABLE other(x)")
            c.commit()
            c.close()
        store("random bytes", garbage)
        store("truncated database", truncated)
        store("someone else's database", foreign)
        store("locked by another process for the whole run", good, hold=True)
        store("side file of waiting writes damaged", good, side=b'[{"key": "totalScore", "kind": "int", "val')
    finally:
        shutil.rmtree(tmp, ignore_errors=True)

    out = ["# Damaged inputs", "",
           "Made and run by `scripts/damaged_inputs.py` (headless, one damaged file per run, the rest of the",
           "shipped content intact). *error* is a refusal with the file, object path and field named;",
           "*logged, runs on* is one log line and a working value. None may be a crash, a hang or silent; the",
           "writes of a run the store was locked for must reach the next start (*merged*).", "",
           "| kind | damaged input | outcome | first message |", "|---|---|---|---|"]
    for kind, what, outcome, msg in rows:
        out.append(f"| {kind} | {what} | {outcome} | {msg} |")
    bad = [r for r in rows if r[2] in ("CRASH", "HANG", "SILENT", "LOST")]
    out += ["", f"{len(rows)} inputs, {len(bad)} crashes, hangs, silent acceptances or lost writes.", ""]
    with open(a.out, "w") as f:
        f.write("\n".join(out))
    print("\n".join(out))
    return 1 if bad else 0

if __name__ == "__main__":
    sys.exit(main())
