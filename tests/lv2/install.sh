#!/usr/bin/env bash
# `cmake --install` with no other setting puts the bundle into ~/.lv2, the
# VST 3 bundle into ~/.vst3 and the VST 2.4 binary into ~/.vst of whoever
# runs it, and the installed LV2 bundle loads from there: run with HOME
# pointing at an empty folder.
set -euo pipefail
build=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME=$home cmake --install "$build" >/dev/null
for file in .lv2/spindrel.lv2/manifest.ttl .lv2/spindrel.lv2/spindrel.ttl .lv2/spindrel.lv2/spindrel_lv2.so \
            .lv2/spindrel.lv2/liberation-fonts.txt .vst/spindrel.so \
            .vst3/Spindrel.vst3/Contents/x86_64-linux/Spindrel.so \
            .vst3/Spindrel.vst3/Contents/Resources/liberation-fonts.txt; do
    [ -f "$home/$file" ] || { echo "install: $file is missing" >&2; exit 1; }
done
LV2_PATH=$home/.lv2 lv2info urn:qovantrix:spindrel | grep -q "Binary: *file://$home/.lv2/spindrel.lv2/spindrel_lv2.so"
echo "install: bundle in $home/.lv2, VST 3 bundle in $home/.vst3, VST 2.4 binary in $home/.vst"
