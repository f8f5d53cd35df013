#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang) and runs each for a bounded time.
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_TIMEOUT   seconds one input may take before it counts as a hang, kept like a crash (default 10)
#   FUZZ_BUILD_DIR build folder (default build-fuzz, the fuzz preset's)
#   FUZZ_JOBS      parallel build jobs (default 4)
# Seeds come from fuzz/<folder>/corpus/ for the targets that fuzz/<folder>/CMakeLists.txt defines; the
# growing corpus and any crash inputs stay in the build folder. A crash fails the run: keep its input
# as a regression test (tests/<folder>/fuzz-regressions/) once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
timeout=${FUZZ_TIMEOUT:-10}
build=${FUZZ_BUILD_DIR:-build-fuzz}

# Each folder's targets, "folder:target", from its add_executable(fuzz_...) lines.
targets=()
for list in fuzz/*/CMakeLists.txt; do
  for target in $(sed -n 's/^add_executable(\(fuzz_[A-Za-z0-9_]*\).*/\1/p' "$list"); do
    targets+=("$(dirname "$list"):$target")
  done
done
((${#targets[@]} > 0)) || { echo "fuzz: no targets" >&2; exit 0; }

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-4}" --target "${targets[@]#*:}"

status=0
for entry in "${targets[@]}"; do
    folder=${entry%%:*}
    target=${entry#*:}
    binary="$build/bin/$target"
    [[ -x "$binary" ]] || continue
    corpus="$build/fuzz-corpus/$target"
    artifacts="$build/fuzz-artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    seeds=()
    [[ -d "$folder/corpus" ]] && seeds=("$folder/corpus")
    echo "fuzz: $target for ${seconds}s"
    if ! "$binary" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 -artifact_prefix="$artifacts" \
         "$corpus" "${seeds[@]}"; then
      echo "fuzz: $target found a crash or a hang; inputs in $artifacts" >&2
      status=1
    fi
done
exit $status
