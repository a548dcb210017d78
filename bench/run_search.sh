#!/usr/bin/env bash
# Find and replace-all over 20 and 100 MiB of Polish text, against grep -i and
# sed over the same files. The files are made once in /tmp.
#   bench/run_search.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/bench/bench_search"
[ -x "$bin" ] || { echo "build first: scripts/build"; exit 1; }
runs="${1:-5}"
for mib in ${SIZES:-20 100}; do
  file="/tmp/quorvel_search_${mib}.txt"
  if [ ! -f "$file" ]; then
    # CP-1250 prose with one word that stands only on the last line but one.
    { python3 "$root/bench/make_polish_text.py" $((mib << 20)) --crlf
      printf 'Na końcu stoi GĘŚLIKOWO i nic więcej.\r\nKoniec.\r\n'; } |
      iconv -f UTF-8 -t CP1250 > "$file"
  fi
  # The word in lower case, as typed (UTF-8): its Polish letters are folded.
  word='gęślikowo'
  LC_ALL=C QT_QPA_PLATFORM=offscreen "$bin" "$file" "$word" "$runs"
done
