#!/usr/bin/env bash
# Times Pellwick's file reader and writer beside iconv on the same 64 MiB
# Polish UTF-8 file, in a tmpfs folder. Outputs are compared with cmp first.
# The read command fills the line list and writes it out as UTF-16LE (the
# bytes iconv makes); the write command builds the line list from UTF-16LE and
# writes it with the file writer (mark and CR LF, as iconv makes them from a
# marked CR LF text). Whole commands are timed with hyperfine; the commands also
# print the time of the reader or writer alone.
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

"$bench" read "$work/text.txt" "$work/ours16.bin"
iconv -f UTF-8 -t UTF-16LE "$work/text.txt" > "$work/iconv16.bin"
cmp "$work/ours16.bin" "$work/iconv16.bin"
"$bench" write "$work/text16.bin" "$work/ours8.txt"
iconv -f UTF-16LE -t UTF-8 "$work/text16.bin" > "$work/iconv8.txt"
cmp "$work/ours8.txt" "$work/iconv8.txt"
echo "outputs identical to iconv's ($bytes bytes of UTF-8 text)"

hyperfine -N --warmup 2 --runs "$runs" --export-csv "$work/read.csv" \
  -n pellwick-read "$bench read $work/text.txt $work/ours16.bin" \
  -n iconv-read "iconv -f UTF-8 -t UTF-16LE -o $work/iconv16.bin $work/text.txt" >/dev/null 2>&1
hyperfine -N --warmup 2 --runs "$runs" --export-csv "$work/write.csv" \
  -n pellwick-write "$bench write $work/text16.bin $work/ours8.txt" \
  -n iconv-write "iconv -f UTF-16LE -t UTF-8 -o $work/iconv8.txt $work/text16.bin" >/dev/null 2>&1

report() {  # csv name
  awk -F, -v bytes="$bytes" -v road="$2" 'NR > 1 { mean[NR-1] = $2; name[NR-1] = $1 }
    END {
      for (i = 1; i <= 2; i++) printf "  %-15s %8.3f s  %7.0f MB/s\n", name[i], mean[i], bytes / mean[i] / 1e6
      printf "  %s: Pellwick is %.2f times as fast as iconv\n", road, mean[2] / mean[1]
    }' "$1"
}
echo "reading $mib MiB into the line list (whole command, mean of $runs runs):"
report "$work/read.csv" read
echo "writing it back:"
report "$work/write.csv" write
echo "in-process phases (first run, then best of 3 with the first run's memory reused):"
BENCH_WARM=3 "$bench" read "$work/text.txt" "$work/ours16.bin" 2>&1 | sed 's/^/  /'
BENCH_WARM=3 "$bench" write "$work/text16.bin" "$work/ours8.txt" 2>&1 | sed 's/^/  /'
