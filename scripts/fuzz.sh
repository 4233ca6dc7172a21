#!/usr/bin/env bash
# Runs each fuzz target (all, or those named: StateRestore Dispatcher
# Parameter PngDecode Audio) for FUZZ_SECONDS (default 60) with the libFuzzer
# build in build-asan/, starting from its committed corpus in fuzz/corpus/.
# New inputs go to build-asan/fuzz/work/<target>, never into the committed
# corpus. An input that breaks the plug-in is saved under
# build-asan/fuzz/artifacts/ and fails the run; once the fault is fixed, add it
# to fuzz/corpus/<target>/ as regression-<what> so every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(StateRestore Dispatcher Parameter PngDecode Audio)

bash scripts/test-sanitizers.sh fuzzers

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

out=build-asan/fuzz
mkdir -p "$out/artifacts"
summary=()
failed=0
for target in "${targets[@]}"; do
    mkdir -p "$out/work/$target"
    log="$out/work/$target.log"
    echo "fuzz: $target for ${seconds} s"
    status=ok
    "$out/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$target-" "$out/work/$target" "fuzz/corpus/$target" >"$log" 2>&1 ||
        status=FAILED
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
    summary+=("$(printf '%-13s %-7s %8s runs  %s' "$target" "$status" "${runs:-?}" "$coverage")")
    if [ "$status" != ok ]; then
        failed=1
        tail -40 "$log"
    fi
done
printf '%s\n' "fuzz summary (${seconds} s each):" "${summary[@]}"
exit "$failed"
