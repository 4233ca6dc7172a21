#!/usr/bin/env bash
# The test suite under the sanitizers, one stage per argument (default: asan tsan):
#   asan     build-asan/: every ctest test with AddressSanitizer (LeakSanitizer
#            included) and UndefinedBehaviorSanitizer; any report fails the run.
#   tsan     build-tsan/: the concurrency stress and torture programs under
#            ThreadSanitizer, each STRESS_SECONDS long (default 10); any race
#            fails the run.
#   fuzzers  only configures build-asan/ and builds the fuzz targets
#            (scripts/fuzz.sh calls this).
# build-asan/ carries libFuzzer's coverage hooks, so its fuzz targets are real
# fuzzers; the hooks cost the tests little and spare CI a third build.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${JOBS:-$(nproc)}"
stages=("$@")
[ "${#stages[@]}" -gt 0 ] || stages=(asan tsan)

# Any report ends the process with a failure, leaks included.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

configure() {  # folder, compile flags, link flags, extra cmake arguments...
    local folder=$1 compile=$2 link=$3
    shift 3
    CC=clang CXX=clang++ cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS="$compile" -DCMAKE_CXX_FLAGS="$compile" \
        -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" -DCMAKE_MODULE_LINKER_FLAGS="$link" \
        "$@"
}

configure_asan() {
    local compile="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    compile+=" -fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$PWD/fuzz/coverage-ignorelist.txt"
    # The integration tests dlopen spindrel.so: executable and plug-in share
    # one copy of the sanitizer runtime, the shared one, found by rpath.
    local runtime_dir
    runtime_dir=$(dirname "$(clang -print-file-name=libclang_rt.asan-x86_64.so)")
    local link="-fsanitize=address,undefined -shared-libasan -Wl,-rpath,$runtime_dir"
    configure build-asan "$compile" "$link" -DSPINDREL_FUZZ=ON
}

run_asan() {
    configure_asan
    cmake --build build-asan -j "$jobs"
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

run_tsan() {
    configure build-tsan "-fsanitize=thread -fno-omit-frame-pointer" "-fsanitize=thread"
    cmake --build build-tsan -j "$jobs" --target spindrel_stress spindrel_torture
    build-tsan/tests/stress/spindrel_stress --seconds "${STRESS_SECONDS:-10}"
    build-tsan/tests/stress/spindrel_torture --seconds "${STRESS_SECONDS:-10}"
}

build_fuzzers() {
    configure_asan
    cmake --build build-asan -j "$jobs" --target fuzzers
}

for stage in "${stages[@]}"; do
    case "$stage" in
        asan) run_asan ;;
        tsan) run_tsan ;;
        fuzzers) build_fuzzers ;;
        *) echo "test-sanitizers: unknown stage '$stage' (asan, tsan, fuzzers)" >&2; exit 2 ;;
    esac
done
