#!/usr/bin/env bash
# Times the editor's encoding roads beside their peers on the same bytes, in a
# tmpfs folder, after checking with cmp that both give the same output:
#   (a) UTF-8 reading road on 64 MiB of Polish text   vs iconv -f UTF-8 -t UTF-8   (goal: at least as fast),
#       as whole commands and again in one process beside iconv(3)
#   (d) ISO-8859-2 reading road on the same text      vs iconv -f ISO-8859-2 -t UTF-8 (goal: at least as fast),
#       as whole commands and again in one process beside iconv(3)
#   (b) IsoToCp1250 on 64 MiB                          vs LC_ALL=C tr, same map     (goal: at least as fast)
#   (c) saving 20 MiB in UTF-8                         vs iconv -f CP1250 -t UTF-8  (goal: 3x faster),
#       as whole commands and again in one process beside iconv(3);
#       ours writes the document as the editor control holds it (UTF-8, LF
#       breaks, none after the last line) through the save's own road; iconv
#       converts the same document's CP-1250 file; both give the saved file
# Medians of the runs, with their range. Usage: bench/run_encodings.sh [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-15}"
bin="$root/build/bench/bench_encodings"
[ -x "$bin" ] || "$root/scripts/build" bench_encodings >/dev/null
data="$(mktemp -d /dev/shm/quorvel-enc.XXXXXX)"
trap 'rm -rf "$data"' EXIT
cd "$data"

echo "making data in $data ..."
python3 "$root/bench/make_polish_text.py" $((64 << 20)) >utf8.txt
iconv -f UTF-8 -t ISO-8859-2 utf8.txt >iso.txt
python3 "$root/bench/make_polish_text.py" $((20 << 20)) --cp1250 --crlf >save-utf8.txt
iconv -f UTF-8 -t CP1250 save-utf8.txt >cp1250.txt
python3 -c 'import sys; d = open(sys.argv[1], "rb").read().replace(b"\r\n", b"\n"); open(sys.argv[2], "wb").write(d[:-1] if d.endswith(b"\n") else d)' \
  save-utf8.txt buffer.txt

# The fifteen ISO-8859-2 codes whose characters CP-1250 holds elsewhere.
isomap_from='\241\245\246\251\253\254\256\261\265\266\267\271\273\274\276'
isomap_to='\245\274\214\212\215\217\216\271\276\234\241\232\235\237\236'

# Outputs first: no speed counts unless both sides give the same bytes.
"$bin" read-utf8 utf8.txt ours-a.txt
iconv -f UTF-8 -t UTF-8 utf8.txt >peer-a.txt
cmp ours-a.txt peer-a.txt
"$bin" read-iso iso.txt ours-d.txt
iconv -f ISO-8859-2 -t UTF-8 iso.txt >peer-d.txt
cmp ours-d.txt peer-d.txt
"$bin" iso-to-cp1250 iso.txt ours-b.txt
LC_ALL=C tr "$isomap_from" "$isomap_to" <iso.txt >peer-b.txt
cmp ours-b.txt peer-b.txt
"$bin" write-utf8 buffer.txt ours-c.txt
iconv -f CP1250 -t UTF-8 cp1250.txt >peer-c.txt
cmp ours-c.txt peer-c.txt
cmp ours-c.txt save-utf8.txt
echo "outputs identical (cmp)"

start_json="$data/start-up.json"
hyperfine -N --warmup 3 --runs "$runs" --export-json "$start_json" "$bin start-up" >/dev/null 2>&1 ||
  hyperfine --warmup 3 --runs "$runs" --export-json "$start_json" "$bin start-up" >/dev/null
start_ms=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][0]['median']*1000)" "$start_json")
printf "start-up of the bench command alone (loading its libraries): %.1f ms\n" "$start_ms"

bench() {  # name goal ours peer bytes
  hyperfine -N --warmup 3 --runs "$runs" --export-json "$1.json" -n ours "$3" -n peer "$4" >/dev/null 2>&1 ||
    hyperfine --warmup 3 --runs "$runs" --export-json "$1.json" -n ours "$3" -n peer "$4" >/dev/null
  python3 - "$1" "$2" "$5" "$start_ms" <<'PY'
import json, sys
name, goal, size, start = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]) / 1000
r = {x["command"]: x for x in json.load(open(name + ".json"))["results"]}
ours, peer = r["ours"]["median"], r["peer"]["median"]
ratio = peer / ours
road = max(ours - start, 1e-6)
rng = lambda x: f"[{r[x]['min']*1000:.1f}..{r[x]['max']*1000:.1f}]"
print(f"{name}: ours {ours*1000:6.1f} ms {rng('ours')} ({size/ours/1e9:4.2f} GB/s)  peer {peer*1000:6.1f} ms {rng('peer')} ({size/peer/1e9:4.2f} GB/s)"
      f"  ratio {ratio:4.2f}x (goal {goal:g}x: {'OK' if ratio >= goal else 'MISSED'})"
      f"  without our start-up {peer/road:4.2f}x")
PY
}

bench "(a) read UTF-8 " 1 "$bin read-utf8 utf8.txt ours-a.txt" \
  "bash -c 'iconv -f UTF-8 -t UTF-8 utf8.txt >peer-a.txt'" "$(stat -c %s utf8.txt)"
bench "(d) read ISO   " 1 "$bin read-iso iso.txt ours-d.txt" \
  "bash -c 'iconv -f ISO-8859-2 -t UTF-8 iso.txt >peer-d.txt'" "$(stat -c %s iso.txt)"
# What the file system alone costs (the input read and as many bytes written
# back, through the same shell): the ratio a converter taking no time at all
# would reach beside the peer's median.
hyperfine -N --warmup 3 --runs "$runs" --export-json floor.json "bash -c 'cat utf8.txt >floor-a.txt'" >/dev/null 2>&1 ||
  hyperfine --warmup 3 --runs "$runs" --export-json floor.json "bash -c 'cat utf8.txt >floor-a.txt'" >/dev/null
python3 - <<'PY'
import json
f = json.load(open("floor.json"))["results"][0]
peer = {x["command"]: x for x in json.load(open("(a) read UTF-8 .json"))["results"]}["peer"]["median"]
print(f"(a) the file system alone (cat of the input into a file): {f['median']*1000:.1f} ms "
      f"[{f['min']*1000:.1f}..{f['max']*1000:.1f}], so at best {peer/f['median']:.2f}x beside the peer")
PY
# (a) once more with both sides in one process (no process start, no file
# system): the road over the file's bytes beside iconv(3).
"$bin" read-in-process utf8.txt iso.txt "$runs"
bench "(b) IsoToCp1250" 1 "$bin iso-to-cp1250 iso.txt ours-b.txt" \
  "bash -c 'LC_ALL=C tr \"$isomap_from\" \"$isomap_to\" <iso.txt >peer-b.txt'" "$(stat -c %s iso.txt)"
bench "(c) save UTF-8 " 3 "$bin write-utf8 buffer.txt ours-c.txt" \
  "bash -c 'iconv -f CP1250 -t UTF-8 cp1250.txt >peer-c.txt'" "$(stat -c %s cp1250.txt)"
# (c) once more with both sides in one process (no process start, no file
# system): the save's road from the control's buffer beside iconv(3).
"$bin" save-in-process buffer.txt cp1250.txt "$runs"
