#!/usr/bin/env bash
# The whole test suite from a fresh checkout: installs what is missing,
# builds, and runs every test: the Windows DLL under Wine, the suite under
# the sanitizers, the fuzz targets, then the native suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# No folder includes a folder above it (docs/DEVELOPING.md), and every C++
# file is in the house style (.clang-format).
bash scripts/check-layers.sh
bash scripts/check-format.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

# The Windows DLL: cross-built with mingw-w64 and tested under Wine.
bash scripts/test-windows.sh

# The suite under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer; the concurrency stress under ThreadSanitizer.
bash scripts/test-sanitizers.sh asan tsan

# Each fuzz target for a bounded time from its committed corpus.
FUZZ_SECONDS="${FUZZ_SECONDS:-60}" bash scripts/fuzz.sh

# The native suite last, so its summary closes the run.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
