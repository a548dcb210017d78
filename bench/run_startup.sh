#!/usr/bin/env bash
# Start-up of the editor against a bare QScintilla window, on one X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/bench/bench_startup"
[ -x "$bin" ] || { echo "build first: scripts/build"; exit 1; }
tmp=$(mktemp -d)
cp "$bin" "$tmp/"   # a writable folder of its own for the settings file
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "
  hyperfine -N --warmup 3 --runs 30 --export-json '$tmp/out.json' '$tmp/bench_startup bare' '$tmp/bench_startup quorvel' >/dev/null
"
python3 - "$tmp/out.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
bare, ours = r[0]["mean"], r[1]["mean"]
print(f"bare QScintilla window: {bare*1000:.1f} ms")
print(f"Quorvel start-up:       {ours*1000:.1f} ms")
print(f"ratio: {ours/bare:.2f} (goal: at most 1.15)")
PY
rm -rf "$tmp"
