#!/usr/bin/env bash
# Fails when a folder of the plug-in includes a folder above it. The order,
# bottom up (docs/DEVELOPING.md draws it): vst/, vst3/ and gui/, resources/,
# runtime/, effect/ and gfx/ (side by side), shell/, hosted/ (the shell's
# VST 2.4 instance made inside another format's plug-in), then the other
# formats' wrappers, lv2/ and vst3plugin/, side by side.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [vst]=""
  [vst3]=""
  [gui]=""
  [resources]="gui"
  [runtime]="gui"
  [effect]="runtime"
  [gfx]="runtime resources gui vst"
  [shell]="gfx effect runtime resources gui vst"
  [hosted]="shell gfx effect runtime resources gui vst"
  [lv2]="hosted shell gfx effect runtime resources gui vst"
  [vst3plugin]="hosted shell gfx effect runtime resources gui vst vst3"
)

status=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$hit")
    [ "$target" = "$folder" ] && continue
    [ -n "${allowed[$target]+set}" ] || continue  # not one of the layers
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "check-layers: $file includes $target/, which $folder/ may not" >&2
      status=1
    fi
  done < <(grep -rHE '^#include "[^/"]+/' "$folder" --include='*.h' --include='*.cpp' || true)
done
[ "$status" -eq 0 ] && echo "check-layers: every folder includes only the layers below it"
exit "$status"
