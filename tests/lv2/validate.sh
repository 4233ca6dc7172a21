#!/usr/bin/env bash
# Debian's lv2_validate (lv2-dev, with sordi's sord_validate) checks every
# .ttl file of the bundle against the installed LV2 vocabulary: 0 errors.
set -euo pipefail
bundle=$1
report=$(lv2_validate "$bundle"/*.ttl 2>&1) || { echo "$report"; exit 1; }
echo "$report" | grep -v '^Skipping file'
grep -q '^Found 0 errors' <<<"$report"
