#!/usr/bin/env bash
# Soak of whole automatic games: builds stackrise-sim in a preset's folder and plays `stackrise-sim auto`
# games in several processes, failing on a crash (a process that dies, a sanitizer report), a hang (a game
# still running after its frame cap, or the run over its time limit) or memory that grows with the number
# of games a process has played. It samples the players' resident memory while they play and prints one
# line per preset:
#   soak: <preset> <games> games in <s> s (<rate> games/s, <jobs> processes), ended <e>, player RSS <a>
#   MiB after 100 games of the run, <b> MiB at its end (the largest playing process)
# Usage: tools/soak.sh [default|asan|both]   (default: both; `asan` is AddressSanitizer + UBSan)
#   SOAK_GAMES         games of the default preset (10000)
#   SOAK_ASAN_GAMES    games of the asan preset (500)
#   SOAK_JOBS          processes playing (6)
#   SOAK_SEED          first game's seed (1); game i is seeded SOAK_SEED + i
#   SOAK_BUILD_JOBS    parallel build jobs (4)
#   SOAK_TIMEOUT       seconds a preset's run may take before it counts as hung (7200)
#   SOAK_RSS_GROWTH    per cent the players' RSS may grow from 100 games to the end (25)
# The game lines are kept in <build folder>/soak/auto-<k>.jsonl (one file per process), errors in
# auto-<k>.err. The asan preset's memory figures are printed but not checked (see soak_preset).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${SOAK_JOBS:-6}
seed=${SOAK_SEED:-1}
build_jobs=${SOAK_BUILD_JOBS:-4}
time_limit=${SOAK_TIMEOUT:-7200}
growth_limit=${SOAK_RSS_GROWTH:-25}
early_games=100  # the point the first memory figure is taken

# The folder of a configure preset, from CMakePresets.json's binaryDir.
build_folder() {
  case "$1" in
    default) echo build ;;
    asan) echo build-asan ;;
    *) echo "soak: unknown preset $1" >&2; return 2 ;;
  esac
}

# The largest VmRSS (KiB) among the given processes; 0 when none is alive.
largest_rss() {
  local pid rss best=0
  for pid in "$@"; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [[ -n "$rss" ]] && ((rss > best)) && best=$rss
  done
  echo "$best"
}

mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

# The number of games of part k (0-based) when games are shared out between parts.
part_games() {
  local games=$1 parts=$2 k=$3
  echo $((games / parts + (k < games % parts ? 1 : 0)))
}

# Plays <games> games with the preset's stackrise-sim; prints the preset's line, fails on any fault.
# The default preset runs one `auto --jobs J` (its worker processes); the asan preset runs J processes
# of `auto --jobs 1` on consecutive slices of the seeds instead, because a worker ends with _exit and
# so skips LeakSanitizer's check at exit, which a process playing its own games runs.
soak_preset() {
  local preset=$1 games=$2
  local folder sim
  folder=$(build_folder "$preset")
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$build_jobs" --target stackrise-sim >/dev/null
  sim="$folder/bin/stackrise-sim"
  mkdir -p "$folder/soak"
  rm -f "$folder"/soak/auto*.jsonl "$folder"/soak/auto*.err

  local parts=1 part_jobs=$jobs
  [[ "$preset" == asan ]] && parts=$jobs part_jobs=1
  ((parts > games)) && parts=$games
  local started=$(($(date +%s%N) / 1000000))  # milliseconds
  local runners=() outs=() errs=() counts=() k first=$seed n
  for ((k = 0; k < parts; ++k)); do
    n=$(part_games "$games" "$parts" "$k")
    outs+=("$folder/soak/auto-$k.jsonl")
    errs+=("$folder/soak/auto-$k.err")
    counts+=("$n")
    # A sanitizer report ends the process at once (abort); a worker's end is reported by the parent.
    ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1} \
      UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1} \
      timeout "$time_limit" "$sim" auto --seed "$first" --games "$n" --jobs "$part_jobs" \
      >"${outs[k]}" 2>"${errs[k]}" &
    runners+=($!)
    first=$((first + n))
  done

  # Samples the players (the simulators, children of timeout, or their workers) while they play.
  local early=0 late=0 played sim_pid players rss runner alive
  while :; do
    alive=0 players=()
    for runner in "${runners[@]}"; do
      kill -0 "$runner" 2>/dev/null || continue
      alive=1
      sim_pid=$(pgrep -P "$runner" | head -n1 || true)
      [[ -n "$sim_pid" ]] || continue
      mapfile -t -O "${#players[@]}" players < <(pgrep -P "$sim_pid" || true)
      ((part_jobs == 1)) && players+=("$sim_pid")  # one job: the simulator plays itself
    done
    ((alive)) || break
    played=$(cat "${outs[@]}" | wc -l)
    rss=$(largest_rss "${players[@]}")
    if ((rss > 0)); then
      ((early == 0 && played >= early_games)) && early=$rss
      late=$rss
    fi
    sleep 0.2
  done
  local millis=$(($(date +%s%N) / 1000000 - started)) seconds
  seconds=$(awk -v m="$millis" 'BEGIN {printf "%.1f", m / 1000}')

  local status failed=0 summary ended=0 part_ended
  for ((k = 0; k < parts; ++k)); do
    status=0
    wait "${runners[k]}" || status=$?
    summary=$(tail -n1 "${outs[k]}")
    part_ended=$(sed -n 's/.*"ended": \([0-9]*\).*/\1/p' <<<"$summary")
    ended=$((ended + ${part_ended:-0}))
    if ((status == 124)); then
      echo "soak: $preset hung: not done after ${time_limit} s ($(wc -l <"${outs[k]}") games printed)" >&2
      failed=1
    elif ((status != 0)) || [[ -s "${errs[k]}" ]]; then
      echo "soak: $preset failed (exit $status) after $(wc -l <"${outs[k]}") games; ${errs[k]}:" >&2
      head -n 40 "${errs[k]}" >&2
      failed=1
    elif [[ "$summary" != "{\"games\": ${counts[k]}, \"ended\": ${counts[k]},"* ]]; then
      echo "soak: $preset: games still running at the frame cap: $summary" >&2
      failed=1
    fi
  done
  ((failed)) && return 1
  local rate
  rate=$(awk -v g="$games" -v m="$millis" 'BEGIN {printf "%.0f", (m > 0) ? g * 1000 / m : g}')
  echo "soak: $preset $games games in $seconds s ($rate games/s, $jobs processes), ended $ended," \
    "player RSS $(mib "$early") MiB after $early_games games of the run, $(mib "$late") MiB at its end"
  # Under ASan freed memory waits in the quarantine (256 MiB by default) before it is reused, so the
  # resident size climbs for a while whatever the program does: the leak check at exit stands for this.
  if [[ "$preset" != asan ]] && ((early > 0 && late * 100 > early * (100 + growth_limit))); then
    echo "soak: $preset: memory grew by more than ${growth_limit}% with the number of games" >&2
    return 1
  fi
}

case "${1:-both}" in
  default) soak_preset default "${SOAK_GAMES:-10000}" ;;
  asan) soak_preset asan "${SOAK_ASAN_GAMES:-500}" ;;
  both)
    soak_preset default "${SOAK_GAMES:-10000}"
    soak_preset asan "${SOAK_ASAN_GAMES:-500}"
    ;;
  -h | --help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//' ;;
  *) echo "soak: unknown preset $1 (default, asan or both)" >&2; exit 2 ;;
esac
