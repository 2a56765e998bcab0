#!/usr/bin/env bash
# Runs every benchmark binary in BUILD/bench and merges their medians into one JSON object.
set -euo pipefail
build="$1"; out="$2"
mkdir -p "$build/bench-raw"
rm -f "$build"/bench-raw/*.json
for exe in "$build"/bench/bench_*; do
  [ "$(basename "$exe")" = bench_merge ] && continue
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  echo "bench: $name"
  "$exe" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
         --benchmark_out="$build/bench-raw/$name.json" --benchmark_out_format=json
done
# Merged into what the file holds, so other figures there (the build times of
# scripts/measure_build.sh) stay.
"$build/bench/bench_merge" "$out" "$build"/bench-raw/*.json
echo "bench: wrote $out"
