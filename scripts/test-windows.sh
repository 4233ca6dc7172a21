#!/usr/bin/env bash
# Cross-builds the Windows DLL, the VST 3 bundle and every test program with
# mingw-w64, checks what the two binaries export and import, and runs the
# test programs under Wine.
# Exits non-zero on any failure. Needs the packages of scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SPINDREL_WINDOWS_BUILD:-build-win}

# Second half, run by the first under a virtual display (the editor's tests
# make windows): every test program of the build, once each, under Wine.
if [ "${1:-}" = "--run" ]; then
  # Debian's wine64 package installs the loader outside PATH.
  wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
  wineserver=$(dirname "$(readlink -f "$wine")")/wineserver
  [ -x "$wineserver" ] || wineserver=wineserver
  export WINEPREFIX="$PWD/$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
  # No Mono or Gecko: their install prompts would stall an unattended run.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Stops the Wine server and everything it started for this prefix.
  trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "test-windows: preparing $WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
  fi

  mapfile -t programs < <(find "$build/tests" -name '*_tests.exe' | sort)
  if [ "${#programs[@]}" -eq 0 ]; then
    echo "test-windows: no test programs in $build/tests" >&2
    exit 1
  fi
  failed=()
  for program in "${programs[@]}"; do
    echo "test-windows: $program"
    timeout 240 "$wine" "$program" --gtest_brief=1 || failed+=("$program")
  done
  if [ "${#failed[@]}" -gt 0 ]; then
    echo "test-windows: FAILED: ${failed[*]}" >&2
    exit 1
  fi
  echo "test-windows: all Windows test programs passed"
  exit 0
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build "$build" -j "$(nproc)"

# A binary a host loads: its entry points exported, and nothing to import
# but Windows' own libraries (the C++ runtime and threads are linked in).
check_binary() {
  local binary=$1
  shift
  local dump
  dump=$(x86_64-w64-mingw32-objdump -p "$binary")
  for entry in "$@"; do
    if ! grep -Eq "^\s+\[\s*[0-9]+\] $entry$" <<<"$dump"; then
      echo "test-windows: $binary does not export $entry" >&2
      exit 1
    fi
  done
  if grep -Ei "DLL Name: (libstdc|libgcc|libwinpthread)" <<<"$dump" >&2; then
    echo "test-windows: $binary needs the compiler's runtime DLLs" >&2
    exit 1
  fi
}
check_binary "$build/spindrel.dll" VSTPluginMain main MAIN
check_binary "$build/vst3-bundles/Spindrel.vst3/Contents/x86_64-win/Spindrel.vst3" GetPluginFactory InitDll ExitDll

xvfb-run -a bash scripts/test-windows.sh --run
