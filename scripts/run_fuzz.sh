#!/usr/bin/env bash
# Runs every fuzz target of BUILD (a -DDJ_FUZZ=ON build) for SECONDS each, all at once (one
# process per target), seeded from fuzz/corpus/<target>/. New inputs the fuzzer finds go to
# BUILD/fuzz-corpus/<target>/ (the seed folders stay as they are); crashes are saved as
# fuzz/crashes/<target>-crash-<hash> with the reproducer command in the log.
#   scripts/run_fuzz.sh build/fuzz 300
set -euo pipefail
build="$1"; seconds="${2:-300}"
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$root/fuzz/crashes" "$build/fuzz-logs"
pids=(); names=()
for exe in "$build"/fuzz/*_fuzz; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work" "$root/fuzz/corpus/$name"
  dict=(); [ -f "$root/fuzz/$name.dict" ] && dict=(-dict="$root/fuzz/$name.dict")
  echo "fuzz: $name for ${seconds}s (log: $build/fuzz-logs/$name.log)"
  "$exe" "${dict[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
         -artifact_prefix="$root/fuzz/crashes/$name-" "$work" "$root/fuzz/corpus/$name" \
         > "$build/fuzz-logs/$name.log" 2>&1 &
  pids+=($!); names+=("$name")
done
[ ${#pids[@]} -gt 0 ] || { echo "fuzz: no targets in $build/fuzz"; exit 1; }
status=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"; log="$build/fuzz-logs/$name.log"
  if wait "${pids[$i]}"; then result=clean; else result=FAILED; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $name: $result, $runs runs"
  [ "$result" = clean ] || grep -E "^==[0-9]+==ERROR|SUMMARY|Test unit written" "$log" | head -5 || true
done
exit $status
