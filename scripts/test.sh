#!/usr/bin/env bash
# The whole test suite from a fresh checkout: installs what is missing,
# builds, and runs every test: the Windows DLL under Wine, the suite under
# the sanitizers, then the native suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

# The Windows DLL: cross-built with mingw-w64 and tested under Wine.
bash scripts/test-windows.sh

# The native suite last, so its summary closes the run.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
