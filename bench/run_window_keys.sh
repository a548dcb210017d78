#!/usr/bin/env bash
# Key presses through the real window (Xvfb, openbox, xdotool) at the top and
# at the end of a 20 and a 100 MiB Polish HTML document: a typed letter, a
# caret move, an undo, and Ctrl+End itself. The probe library, preloaded into
# the editor, times each key from its arrival to the end of the paint it causes.
#   bench/run_window_keys.sh [SIZES_IN_MIB...]   (default: 20 100)
# QUORVEL_BIN=path runs another build of the editor (a reference) the same way.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${QUORVEL_BIN:-$root/build/editor/Quorvel}"
probe="$root/build/bench/libprobe_key_latency.so"
[ -x "$bin" ] && [ -f "$probe" ] || { echo "build first: scripts/build"; exit 1; }
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(20 100)

for mib in "${sizes[@]}"; do
  file="/tmp/quorvel_keys_${mib}.htm"
  if [ ! -f "$file" ]; then
    { printf '<html>\n<head>\n<meta http-equiv="Content-Type" content="text/html; charset=utf-8">\n</head>\n<body>\n'
      python3 "$root/bench/make_polish_text.py" $((mib << 20)) | sed 's|^|<p>|; s|$|</p>|'
      printf '</body>\n</html>\n'; } > "$file"
  fi
done

work=$(mktemp -d)
cp "$bin" "$work/Quorvel"   # a writable folder of its own for the settings file
trap 'rm -rf "$work"' EXIT

cat > "$work/drive.sh" <<'EOF'
#!/usr/bin/env bash
# Runs on the X server: one editor per file, the same keys at the top and the end.
set -euo pipefail
work="$1"; probe="$2"; shift 2
openbox >/dev/null 2>&1 &
sleep 1
# Waits until the process has used no CPU for a second (loading, styling done).
settle() {
  local pid=$1 last now
  last=$(awk '{print $14+$15}' /proc/$pid/stat)
  for _ in $(seq 1 120); do
    sleep 1
    now=$(awk '{print $14+$15}' /proc/$pid/stat)
    [ "$now" = "$last" ] && return 0
    last=$now
  done
}
keys() {  # phase, then xdotool key names, each after a pause
  local phase=$1; shift
  echo "# $phase" >> "$log"
  for k in "$@"; do xdotool key "$k"; sleep 0.25; done
}
for file in "$@"; do
  log="$work/$(basename "$file").log"
  : > "$log"
  KEY_LATENCY_LOG="$log" LD_PRELOAD="$probe" "$work/Quorvel" "$file" >/dev/null 2>&1 &
  pid=$!
  win=$(xdotool search --sync --onlyvisible --pid $pid | head -1)
  settle $pid
  xdotool windowactivate --sync "$win" || true
  # Into the editor: a click in the text area, then to the top.
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  sleep 0.5
  keys "top: Ctrl+Home" ctrl+Home
  keys "top: typed letter" a b c d e f g h
  keys "top: caret move" Left Right Left Right Left Right Up Down
  keys "top: undo" ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z
  keys "end: first Ctrl+End" ctrl+End
  settle $pid
  keys "back: Ctrl+Home" ctrl+Home
  settle $pid
  keys "end: Ctrl+End again" ctrl+End
  settle $pid
  keys "end: typed letter" a b c d e f g h
  keys "end: caret move" Left Right Left Right Left Right Up Down
  keys "end: undo" ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z
  # Jumps across the document, each followed by a rest: the first key at the
  # new place, a caret move and one undo there, then an undo of the edit
  # left at the other end (it takes the caret back there).
  for _ in 1 2 3 4 5; do
    keys "jump: Ctrl+Home" ctrl+Home
    settle $pid
    keys "top: first key after jump" a
    keys "top: caret move after jump" Left
    keys "top: one undo after jump" ctrl+z
    keys "jump: Ctrl+End" ctrl+End
    settle $pid
    keys "end: first key after jump" a
    keys "end: caret move after jump" Left
    keys "jump: Ctrl+Home" ctrl+Home
    settle $pid
    keys "undo of an edit far away" ctrl+z
    settle $pid
    # The other way round: an edit at the end still to undo, and the first
    # key at the top after the jump; then both taken back.
    keys "end: key after that undo" a
    keys "jump: Ctrl+Home" ctrl+Home
    settle $pid
    keys "top: first key, edit far away" a
    keys "top: undo of that key" ctrl+z
    keys "undo far away, after a key" ctrl+z
    settle $pid
  done
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
done
EOF
chmod +x "$work/drive.sh"

files=()
for mib in "${sizes[@]}"; do files+=("/tmp/quorvel_keys_${mib}.htm"); done
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/drive.sh" "$work" "$probe" "${files[@]}"
echo "editor: $bin"

python3 - "$work" "${files[@]}" <<'PY'
import os, statistics, sys
work, files = sys.argv[1], sys.argv[2:]
for f in files:
    size = os.path.getsize(f) / (1 << 20)
    print(f"{os.path.basename(f)} ({size:.0f} MiB): key press to end of paint, ms")
    phases, phase = {}, None
    for line in open(os.path.join(work, os.path.basename(f) + ".log")):
        if line.startswith("! "):
            print("  " + line[2:].strip())
            continue
        if line.startswith("# "):
            phase = line[2:].strip()
            continue
        if phase:
            phases.setdefault(phase, []).append(float(line.split()[-1]))
    for name, v in phases.items():
        print(f"  {name:32s} median {statistics.median(v):8.2f}  range {min(v):8.2f} - {max(v):8.2f}  (n={len(v)})")
PY
