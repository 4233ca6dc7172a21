#!/usr/bin/env bash
# The main job from a fresh checkout: installs what is missing, builds the
# plug-in and the command-line tool, renders the built-in demo clip through
# the plug-in into out/ (dry, 33 rpm and 45 rpm) and paints the editor as it
# looks while that clip plays (out/editor.png).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The tool's target is spindrel_tool; it builds as build/spindrel, beside
# the plug-in build/spindrel.so that it loads.
cmake --build "$build" -j "$(nproc)" --target spindrel spindrel_tool
"$build"/spindrel demo out/
"$build"/spindrel render-editor out/editor.png --play 4 --frames 12
echo "demo: wrote out/demo-dry.wav, out/demo-33rpm.wav, out/demo-45rpm.wav and out/editor.png"
