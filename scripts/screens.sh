#!/usr/bin/env bash
# Renders the showcase pictures listed in tools/screens/*.list into docs/screens/ and writes
# docs/screens/README.md. Usage: scripts/screens.sh BUILD_DIR [name,name,...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
only=${2:-}
exe="$build/app/djdrive"
[ -x "$exe" ] || { echo "screens: $exe is missing (make release first)" >&2; exit 1; }
out=docs/screens
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trim() { local s="$1"; s="${s#"${s%%[![:space:]]*}"}"; s="${s%"${s##*[![:space:]]}"}"; printf '%s' "$s"; }
index="$tmp/index.md"
failed=0
for list in tools/screens/*.list; do
  [ -e "$list" ] || continue
  owner=$(basename "$list" .list)
  printf '\n## %s\n\n' "$owner" >> "$index"
  while IFS= read -r line || [ -n "$line" ]; do
    [[ -z "$(trim "$line")" || "$(trim "$line")" == \#* ]] && continue
    IFS='|' read -r name scene frames quality args note <<< "$line"
    name=$(trim "$name"); scene=$(trim "$scene"); frames=$(trim "$frames")
    quality=$(trim "$quality"); args=$(trim "${args:-}"); note=$(trim "${note:-}")
    printf '### %s\n\n![%s](%s.png)\n\n%s\n\n' "$name" "$name" "$name" "$note" >> "$index"
    if [ -n "$only" ] && [[ ",$only," != *",$name,"* ]]; then continue; fi
    rm -f "$tmp/$name.sqlite3"
    cmd=("$exe" --headless --scene "$scene" --frames "$frames" --prefs "$tmp/$name.sqlite3"
         --screenshot "$out/$name.png")
    [ "$quality" != "-" ] && [ -n "$quality" ] && cmd+=(--quality "$quality")
    if [ "$args" != "-" ] && [ -n "$args" ]; then
      # shellcheck disable=SC2206
      extra=($args)
      for word in "${extra[@]}"; do
        if [[ "$word" == set:* ]]; then
          # set:KEY:TYPE:VALUE writes a key into the shot's fresh store before it runs.
          IFS=: read -r _ key type value <<< "$word"
          "$exe" --prefs "$tmp/$name.sqlite3" prefs set "$key" "$type" "$value" > /dev/null
        else
          cmd+=("$word")
        fi
      done
    fi
    echo "screens: $name ($scene, $frames frames)"
    if ! SDL_VIDEODRIVER=offscreen "${cmd[@]}" > "$tmp/$name.log" 2>&1; then
      echo "screens: $name failed:" >&2
      tail -5 "$tmp/$name.log" >&2
      failed=1
    fi
  done < "$list"
done
{
  echo "# Showcase pictures"
  echo
  echo "Rendered by \`make screens\` from the lists in \`tools/screens/\` (see its README)."
  cat "$index"
} > "$out/README.md"
exit $failed
