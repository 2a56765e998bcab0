#!/usr/bin/env bash
# Build figures from a fresh clone, as a newcomer gets them: the clone of this repository's
# committed HEAD in a temporary folder, `make test` (setup, sanitizer build, every test) timed
# on 2 cores (taskset -c 0,1, as CI has) and on all cores, then `make release` fresh and once
# more with nothing changed. No compiler cache (CCACHE_DISABLE=1), so the figures are honest.
# Writes build_test_fresh_2cores_s, build_test_fresh_allcores_s, build_release_fresh_allcores_s
# (seconds) and build_release_noop_ms (a second `make release` with nothing changed) into
# build/bench-results.json, keeping its other keys.
#   scripts/measure_build.sh              # everything (the 2-core run takes a while)
#   scripts/measure_build.sh --no-2cores  # skip the 2-core run
#   scripts/measure_build.sh --2cores     # only the 2-core run
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/bench-results.json"
two=1; all=1
case "${1:-}" in
  --no-2cores) two=0 ;;
  --2cores) all=0 ;;
  "") ;;
  *) echo "usage: $0 [--no-2cores|--2cores]"; exit 2 ;;
esac
tmp="$(mktemp -d "${TMPDIR:-/tmp}/djdrive-measure.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
export CCACHE_DISABLE=1
mkdir -p "$root/build"
results=()

now() { date +%s.%N; }
# Whole seconds (JSON numbers without binary-fraction noise); milliseconds for short runs.
secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", b - a }'; }
msecs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }

# run NAME CLONE LOG CMD...: times CMD in CLONE. A failing command (a red test, say) still
# gives its time, and the script ends with status 1 after naming it.
failed=()
run() {
  local name="$1" dir="$2" log="$3"; shift 3
  local t0 t1 ok=1
  t0=$(now)
  (cd "$dir" && "$@") > "$log" 2>&1 || ok=0
  t1=$(now)
  local v
  case "$name" in *_ms) v=$(msecs "$t0" "$t1") ;; *) v=$(secs "$t0" "$t1") ;; esac
  results+=("$name=$v")
  echo "measure: $name = $v"
  if [ "$ok" = 0 ]; then
    failed+=("$name")
    echo "measure: '$*' FAILED; the end of its log:"; tail -25 "$log"
    cp "$log" "$root/build/measure-$name.log"
  fi
}

if [ "$two" = 1 ]; then
  git clone -q "$root" "$tmp/two"
  run build_test_fresh_2cores_s "$tmp/two" "$tmp/two.log" taskset -c 0,1 make test
fi
if [ "$all" = 1 ]; then
  git clone -q "$root" "$tmp/all"
  run build_test_fresh_allcores_s "$tmp/all" "$tmp/all-test.log" make test
  run build_release_fresh_allcores_s "$tmp/all" "$tmp/all-release.log" make release
  run build_release_noop_ms "$tmp/all" "$tmp/all-noop.log" make release
fi
[ ${#results[@]} -gt 0 ] || exit 0
IFS=';'; cmake -DFILE="$out" -DSET="${results[*]}" -P "$root/scripts/json_set.cmake"; unset IFS
echo "measure: wrote $out"
if [ ${#failed[@]} -gt 0 ]; then
  echo "measure: failed: ${failed[*]} (logs in build/measure-*.log)"; exit 1
fi
