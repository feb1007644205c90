#!/usr/bin/env bash
# The quenby-prefs program itself on a fresh data folder: store, read back,
# decode, delete. Usage: prefs_tool_test.sh PATH-TO-quenby-prefs
set -euo pipefail
tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

xml='<?xml version="1.0" encoding="utf-8"?>
<CommonSetting>
  <PlayCardMode>4</PlayCardMode>
  <Coin>77</Coin>
</CommonSetting>'
printf '%s\n' "$xml" | "$tool" --data-dir "$dir" encode CommonSetting
[ -f "$dir/prefs.sqlite" ] || fail "no store file"
[ "$("$tool" --data-dir "$dir" decode CommonSetting)" = "$xml" ] || fail "decode differs"
raw="$("$tool" --data-dir "$dir" get CommonSetting)"
[ "$raw" != "$xml" ] || fail "stored in clear"
[ $(( ${#raw} % 4 )) -eq 0 ] || fail "stored length ${#raw} is not Base64 plus key"
echo "plain" | "$tool" --data-dir "$dir" set Note
[ "$("$tool" --data-dir "$dir" get Note)" = "plain" ] || fail "raw set"
[ "$("$tool" --data-dir "$dir" list | tr '\n' ' ')" = "CommonSetting Note " ] || fail "list"
"$tool" --data-dir "$dir" delete Note
if "$tool" --data-dir "$dir" get Note 2>/dev/null; then fail "deleted key still there"; fi
if echo "<PlayerData>" | "$tool" --data-dir "$dir" encode PlayerData 2>/dev/null; then fail "bad record stored"; fi
echo "ok"
