#!/usr/bin/env bash
# Instructions per host sample of the voice benchmark's patches under callgrind: a figure that does
# not depend on the machine's clock or load, for tracking the voice's cost over time.
#
#   bench/callgrind-voice.sh [build folder, default build] [host samples, default 96000] [patch ...]
#
# Only the rendering is counted (prepare and parameter setup are left out); the first block, which
# starts the note, is rendered before counting begins.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
samples=${2:-96000}
shift $(( $# > 2 ? 2 : $# ))
patches=("$@")
[ ${#patches[@]} -gt 0 ] || patches=(typical heavy)

program="$build/bench/VastrelVoiceInstructions"
# Brought up to date first (a no-op when it is), so that the count is that of the sources as they are.
if [ -f "$build/CMakeCache.txt" ]; then
    cmake --build "$build" --target VastrelVoiceInstructions >/dev/null
fi
[ -x "$program" ] || { echo "no $program: build the project first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for patch in "${patches[@]}"; do
    out="$work/callgrind.$patch"
    HOME="$work" valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect='*measuredRender*' "$program" "$patch" "$samples" >"$work/log.$patch" 2>&1 ||
        { cat "$work/log.$patch" >&2; exit 1; }
    rendered=$(sed -n 's/.*: \([0-9]*\) host samples rendered.*/\1/p' "$work/log.$patch")
    instructions=$(sed -n 's/^summary: \([0-9]*\).*/\1/p' "$out")
    [ -n "$rendered" ] && [ -n "$instructions" ] || { echo "no count for $patch" >&2; exit 1; }
    printf '%-8s %12s instructions for %s host samples: %s per host sample\n' "$patch" "$instructions" \
        "$rendered" "$(awk -v i="$instructions" -v n="$rendered" 'BEGIN { printf "%.0f", i / n }')"
done
