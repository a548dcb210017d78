#!/usr/bin/env bash
# Times Pellwick's file reader and writer beside iconv on the same 64 MiB
# Polish UTF-8 file, in a tmpfs folder. Correctness is checked first: the line
# list written out as UTF-16LE, and the writer's file, must equal iconv's
# outputs (cmp). Then: the command that reads the file into the line list and
# exits, against iconv -f UTF-8 -t UTF-16LE; the write command (building the
# list from UTF-16LE, then writing it) and the writer alone on a list already
# built (timed in-process), against iconv -f UTF-16LE -t UTF-8.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build" --target utility_bench >/dev/null
bench="$root/build/bench/utility_bench"
base=/dev/shm; [ -d "$base" ] && [ -w "$base" ] || base="${TMPDIR:-/tmp}"
work="$(mktemp -d "$base/pellwick-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mib="${MIB:-64}"
runs="${RUNS:-10}"

"$bench" gen "$work/text.txt" "$mib"
# The write road's input: the same text with the mark and CR LF ends, in UTF-16LE.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$work/text.txt"; } > "$work/crlf.txt"
iconv -f UTF-8 -t UTF-16LE "$work/crlf.txt" > "$work/text16.bin"
bytes=$(stat -c %s "$work/text.txt")

# Correctness first: both roads must give iconv's bytes.
"$bench" read "$work/text.txt" "$work/ours16.bin"
iconv -f UTF-8 -t UTF-16LE "$work/text.txt" > "$work/iconv16.bin"
cmp "$work/ours16.bin" "$work/iconv16.bin"
"$bench" write "$work/text16.bin" "$work/ours8.txt" >/dev/null
iconv -f UTF-16LE -t UTF-8 "$work/text16.bin" > "$work/iconv8.txt"
cmp "$work/ours8.txt" "$work/iconv8.txt"
echo "outputs identical to iconv's ($bytes bytes of UTF-8 text)"
rm -f "$work/ours16.bin" "$work/iconv16.bin"

# Reading: the command reads the file into the line list and exits.
hyperfine -N --warmup 2 --runs "$runs" --export-csv "$work/read.csv" \
  -n pellwick-read "$bench read $work/text.txt" \
  -n iconv-read "iconv -f UTF-8 -t UTF-16LE -o $work/iconv16.bin $work/text.txt" >/dev/null 2>&1
# Writing: the whole command (building the list from UTF-16LE, then writing).
hyperfine -N --warmup 2 --runs "$runs" --export-csv "$work/write.csv" \
  -n pellwick-write-command "$bench write $work/text16.bin $work/ours8.txt" \
  -n iconv-write "iconv -f UTF-16LE -t UTF-8 -o $work/iconv8.txt $work/text16.bin" >/dev/null 2>&1
# Writing an existing list: the writer alone, timed in-process, one run per
# process (the list is built before the clock starts).
writer=()
for _ in $(seq "$runs"); do writer+=("$("$bench" write "$work/text16.bin" "$work/ours8.txt")"); done
writer_mean=$(printf '%s\n' "${writer[@]}" | awk '{ s += $1 } END { printf "%.6f", s / NR }')
iconv_write=$(awk -F, 'NR == 3 { print $2 }' "$work/write.csv")

report() {  # csv road
  awk -F, -v bytes="$bytes" -v road="$2" 'NR > 1 { mean[NR-1] = $2; name[NR-1] = $1 }
    END {
      for (i = 1; i <= 2; i++) printf "  %-24s %8.3f s  %7.0f MB/s\n", name[i], mean[i], bytes / mean[i] / 1e6
      printf "  %s: Pellwick is %.2f times as fast as iconv\n", road, mean[2] / mean[1]
    }' "$1"
}
echo "reading $mib MiB into the line list (whole commands, mean of $runs runs):"
report "$work/read.csv" "read command"
echo "writing it back (whole commands, mean of $runs runs; ours includes building the list from UTF-16LE):"
report "$work/write.csv" "write command"
echo "writing an existing line list (the writer alone, in-process, mean of $runs runs):"
awk -v w="$writer_mean" -v i="$iconv_write" -v bytes="$bytes" 'BEGIN {
  printf "  %-24s %8.3f s  %7.0f MB/s\n", "pellwick-writer", w, bytes / w / 1e6
  printf "  %-24s %8.3f s  %7.0f MB/s\n", "iconv-write (command)", i, bytes / i / 1e6
  printf "  writer: Pellwick is %.2f times as fast as iconv\n", i / w }'
echo "in-process phases of one run each:"
BENCH_TIMES=1 "$bench" read "$work/text.txt" 2>&1 | sed 's/^/  /'
BENCH_TIMES=1 "$bench" write "$work/text16.bin" "$work/ours8.txt" 2>&1 | sed 's/^/  /'
