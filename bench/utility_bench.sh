#!/usr/bin/env bash
# Times Pellwick's file reader and writer beside iconv on the same Polish
# UTF-8 text, in a tmpfs folder, at each size of SIZES (MiB; default 64, 256
# and 1024). Correctness first: the line list written out as UTF-16LE, and the
# writer's file, must equal iconv's outputs (cmp).
#   reading: the command that reads the file into the line list and exits,
#            against iconv -f UTF-8 -t UTF-16LE (whole command against whole
#            command), and the peak memory of each per input byte;
#   writing (first size only): the writer alone in-process against iconv(3)
#            in-process on the same text, and whole command against whole
#            command (ours first cuts the UTF-16LE text into the line list, as the
#            main dialog cuts its text for a save).
# Figures are medians of RUNS runs with their range.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# BENCH names an already built bench command (for instance of another build folder).
if [ -z "${BENCH:-}" ]; then "$root/scripts/build" --target utility_bench >/dev/null; fi
bench="${BENCH:-$root/build/bench/utility_bench}"
base=/dev/shm; [ -d "$base" ] && [ -w "$base" ] || base="${TMPDIR:-/tmp}"
work="$(mktemp -d "$base/pellwick-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
sizes="${SIZES:-64 256 1024}"
runs="${RUNS:-7}"

median() {  # values on stdin -> "median (min - max)"
  sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f %.3f %.3f", m, v[1], v[NR] }'
}
row() {  # name median min max bytes
  awk -v n="$1" -v m="$2" -v lo="$3" -v hi="$4" -v b="$5" \
    'BEGIN { printf "  %-30s %8.3f s  (range %.3f - %.3f)  %6.0f MB/s\n", n, m, lo, hi, b / m / 1e6 }'
}
hf() {  # csv row -> median min max
  awk -F, -v r="$2" 'NR == r + 1 { printf "%s %s %s", $4, $7, $8 }' "$1"
}
peak() {  # command... -> peak resident bytes
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ print $1 * 1024 }'
}

first=1
for mib in $sizes; do
  "$bench" gen "$work/text.txt" "$mib"
  bytes=$(stat -c %s "$work/text.txt")
  "$bench" read "$work/text.txt" "$work/ours16.bin"
  iconv -f UTF-8 -t UTF-16LE "$work/text.txt" > "$work/iconv16.bin"
  cmp "$work/ours16.bin" "$work/iconv16.bin"
  echo "$mib MiB: outputs identical to iconv's ($bytes bytes of UTF-8 text)"
  rm -f "$work/ours16.bin"
  hyperfine -N --warmup 1 --runs "$runs" --export-csv "$work/read.csv" \
    -n pellwick-read "$bench read $work/text.txt" \
    -n iconv-read "iconv -f UTF-8 -t UTF-16LE -o $work/iconv16.bin $work/text.txt" >/dev/null 2>&1
  read -r om olo ohi <<<"$(hf "$work/read.csv" 1)"
  read -r im ilo ihi <<<"$(hf "$work/read.csv" 2)"
  ours_mem=$(peak "$bench" read "$work/text.txt")
  iconv_mem=$(peak iconv -f UTF-8 -t UTF-16LE -o "$work/iconv16.bin" "$work/text.txt")
  echo "reading $mib MiB into the line list (whole commands):"
  row pellwick-read "$om" "$olo" "$ohi" "$bytes"
  row iconv-read "$im" "$ilo" "$ihi" "$bytes"
  awk -v o="$om" -v i="$im" 'BEGIN { printf "  read command: Pellwick is %.2f times as fast as iconv\n", i / o }'
  awk -v o="$ours_mem" -v i="$iconv_mem" -v b="$bytes" 'BEGIN {
    printf "  peak memory: Pellwick %.2f bytes per input byte, iconv %.2f\n", o / b, i / b }'
  BENCH_TIMES=1 "$bench" read "$work/text.txt" 2>&1 | sed 's/^/  in-process: /'
  if [ "$first" = 1 ]; then
    first=0
    # The write road's input: the same text with the mark and CR LF ends, in UTF-16LE.
    { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$work/text.txt"; } > "$work/crlf.txt"
    iconv -f UTF-8 -t UTF-16LE "$work/crlf.txt" > "$work/text16.bin"
    rm -f "$work/crlf.txt"
    "$bench" write "$work/text16.bin" "$work/ours8.txt" >/dev/null
    "$bench" iconv-write "$work/text16.bin" "$work/iconv8.txt" >/dev/null
    cmp "$work/ours8.txt" "$work/iconv8.txt"
    iconv -f UTF-16LE -t UTF-8 "$work/text16.bin" | cmp - "$work/ours8.txt"
    echo "writing it back: outputs identical to iconv's"
    w=(); c=()
    for _ in $(seq "$runs"); do
      w+=("$("$bench" write "$work/text16.bin" "$work/ours8.txt")")
      c+=("$("$bench" iconv-write "$work/text16.bin" "$work/iconv8.txt")")
    done
    read -r wm wlo whi <<<"$(printf '%s\n' "${w[@]}" | median)"
    read -r cm clo chi <<<"$(printf '%s\n' "${c[@]}" | median)"
    echo "writing an existing line list, in-process against iconv(3) in-process:"
    row pellwick-writer "$wm" "$wlo" "$whi" "$bytes"
    row "iconv(3)" "$cm" "$clo" "$chi" "$bytes"
    awk -v o="$wm" -v i="$cm" 'BEGIN { printf "  writer: Pellwick is %.2f times as fast as iconv(3)\n", i / o }'
    hyperfine -N --warmup 1 --runs "$runs" --export-csv "$work/write.csv" \
      -n pellwick-write-command "$bench write $work/text16.bin $work/ours8.txt" \
      -n iconv-write "iconv -f UTF-16LE -t UTF-8 -o $work/iconv8.txt $work/text16.bin" >/dev/null 2>&1
    read -r om olo ohi <<<"$(hf "$work/write.csv" 1)"
    read -r im ilo ihi <<<"$(hf "$work/write.csv" 2)"
    echo "writing, whole command against whole command (ours also cuts the UTF-16LE text into the list):"
    row pellwick-write-command "$om" "$olo" "$ohi" "$bytes"
    row iconv-write "$im" "$ilo" "$ihi" "$bytes"
    awk -v o="$om" -v i="$im" 'BEGIN { printf "  write command: Pellwick is %.2f times as fast as iconv\n", i / o }'
    rm -f "$work/text16.bin" "$work/ours8.txt" "$work/iconv8.txt"
  fi
  rm -f "$work/text.txt" "$work/iconv16.bin"
done
