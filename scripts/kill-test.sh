#!/usr/bin/env bash
# Kills runs that write the settings store at random moments and checks the store after each kill:
# it opens, passes SQLite's integrity check, keeps its schema, and holds the old or the new values.
#   scripts/kill-test.sh [--binary build/ragride] [--kills 1000]
# Each run stores a new level and vehicle (--level, --vehicle) and then plays menu frames, so a kill
# lands before, during or after the writes. Prints one summary line; exit status 1 on any bad store.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary="$root/build/ragride"
kills=1000
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    *) echo "usage: $0 [--binary FILE] [--kills N]" >&2; exit 2 ;;
  esac
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
schema="CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL)"
"$binary" --headless --scene 1 --frames 1 --level 0 --vehicle 0 --save-dir "$dir" >/dev/null 2>&1
old=0 bad=0 newer=0 older=0
for ((i = 1; i <= kills; i++)); do
  new=$(( (old + 1) % 4 ))
  "$binary" --headless --scene 1 --frames 100000 --level "$new" --vehicle "$new" --save-dir "$dir" \
    >/dev/null 2>&1 &
  pid=$!
  # 0 to 120 ms: the start-up, the writes and the first frames all get hit.
  sleep "0.$(printf '%03d' $((RANDOM % 120)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  verdict=$(python3 - "$dir/prefs.sqlite3" "$schema" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
ok = db.execute("PRAGMA integrity_check").fetchone()[0]
sql = db.execute("SELECT sql FROM sqlite_master WHERE name = 'prefs'").fetchone()
rows = dict(db.execute("SELECT key, value FROM prefs WHERE key IN ('curLevel', 'curPlayer')").fetchall())
print(ok, "schema" if sql and sql[0] == sys.argv[2] else "noschema", rows.get("curLevel"), rows.get("curPlayer"))
PY
  ) || verdict="unreadable"
  read -r ok sch level player <<<"$verdict" || true
  if [ "$ok" != ok ] || [ "$sch" != schema ] || { [ "$level" != "$old" ] && [ "$level" != "$new" ]; }; then
    bad=$((bad + 1)); echo "kill $i: bad store: $verdict (old $old, new $new)" >&2
  elif [ "$level" = "$new" ]; then
    newer=$((newer + 1)); old=$new
  else
    older=$((older + 1))
  fi
  if ls "$dir"/*.corrupt-* >/dev/null 2>&1; then bad=$((bad + 1)); echo "kill $i: store moved aside" >&2; rm -f "$dir"/*.corrupt-*; fi
done
echo "kill-test: $kills kills, $bad bad stores, $newer held the new values, $older the old ones"
[ "$bad" -eq 0 ]
