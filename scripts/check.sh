#!/usr/bin/env bash
# The quick loop while working: configure build/, build, run the native
# suite; one to two minutes after a change (a first build takes longer). It
# assumes scripts/setup.sh has run.
# The whole suite (Windows DLL under Wine, sanitizers, fuzzing, about
# twenty minutes on two cores) is scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/check-layers.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
