#!/usr/bin/env bash
# Runs the real program: start-up failures, the single-instance hand-over,
# and a WebKitWebDriver session that reads the page. Needs its own display
# and bus: ctest starts it under xvfb-run and dbus-run-session.
# usage: program_smoke_test.sh <program>
set -uo pipefail
program=$1
work=$(mktemp -d /var/tmp/morvantile-smoke-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
export NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1 GDK_BACKEND=x11
mkdir -p "$HOME"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_exit <name> <status> <text on stderr> <env...>
expect_exit() {
  local name=$1 status=$2 text=$3
  shift 3
  local output
  output=$(env "$@" timeout 20 "$program" 2>&1 >/dev/null)
  local actual=$?
  [ "$actual" -eq "$status" ] || fail "$name: exit $actual, expected $status ($output)"
  [[ "$output" == *"$text"* ]] || fail "$name: stderr lacks \"$text\": $output"
}

printf 'MVTASSET\001\000\000\000\005\000\000\000' >"$work/damaged.table"
expect_exit "no display" 101 "the desktop app builds" -u DISPLAY
expect_exit "damaged asset table" 101 "asset table" MORVANTILE_TEST_ASSET_TABLE="$work/damaged.table"
expect_exit "no main window declared" 101 "window not found" MORVANTILE_TEST_NO_WINDOWS=1

# WebKitWebDriver starts the program and reads the entry page through it.
# A port nobody answers on; retried when WebKitWebDriver cannot take it.
for _ in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 20000))
  curl -s -m 1 "http://127.0.0.1:$port/" >/dev/null 2>&1 && continue
  WebKitWebDriver --port=$port >"$work/webdriver.log" 2>&1 &
  driver=$!
  for _ in $(seq 50); do
    kill -0 $driver 2>/dev/null || break
    curl -sf "http://127.0.0.1:$port/status" >/dev/null && break 2
    sleep 0.2
  done
  kill $driver 2>/dev/null
done
wd() { curl -s -m 60 -H 'Content-Type: application/json' "$@"; }
session=$(wd -X POST "http://127.0.0.1:$port/session" \
  -d "{\"capabilities\":{\"alwaysMatch\":{\"webkitgtk:browserOptions\":{\"binary\":\"$program\",\"args\":[]}}}}")
id=$(sed -n 's/.*"sessionId":"\([^"]*\)".*/\1/p' <<<"$session")
if [ -z "$id" ]; then
  fail "no WebDriver session: $session"
else
  base="http://127.0.0.1:$port/session/$id"
  title=$(wd "$base/title")
  [[ "$title" == *'"Morvantile fixture"'* ]] || fail "page title: $title"
  answer=$(wd -X POST "$base/execute/async" -d '{"args":[],"script":"const done = arguments[0]; window.__MORVANTILE_SHELL__.invoke(\"zoom\", {step: 300}).then(() => done(\"resolved\"), (e) => done(typeof e + \": \" + e))"}')
  [[ "$answer" == *'string: invalid args `step` for command `zoom`'* ]] || fail "zoom with step 300: $answer"

  # The link hook sends a Ctrl-clicked tel: link to the opener; with no
  # handler installed for tel: here, that is the opener's warning in the log.
  wd -X POST "$base/execute/sync" -d '{"args":[],"script":"const a = document.createElement(\"a\"); a.href = \"tel:+15550100\"; document.body.append(a); a.dispatchEvent(new MouseEvent(\"click\", {bubbles: true, cancelable: true, ctrlKey: true}));"}' >/dev/null
  log_file=$XDG_DATA_HOME/app.morvantile.desktop/logs/Morvantile.log
  for _ in $(seq 50); do grep -q "\[WARN\] couldn't open the browser: " "$log_file" 2>/dev/null && break; sleep 0.2; done
  grep -q "\[opener\]\[WARN\] couldn't open the browser: " "$log_file" || fail "ctrl-click on tel: no opener warning in $(cat "$log_file")"

  # A download link saves the file in the download folder without asking.
  link=$(wd -X POST "$base/execute/sync" -d '{"args":[],"script":"const a = document.createElement(\"a\"); a.href = URL.createObjectURL(new Blob([\"exported for download tests\"])); a.download = \"export.json\"; a.textContent = \"export\"; document.body.append(a); return a;"}' |
    sed -n 's/.*"element-6066-11e4-a52e-4f735466cecf":"\([^"]*\)".*/\1/p')
  wd -X POST "$base/element/$link/click" -d '{}' >/dev/null
  saved=""
  for _ in $(seq 50); do
    saved=$(find "$HOME" -name 'export*.json' -size +0 2>/dev/null | head -1)
    [ -n "$saved" ] && break
    sleep 0.2
  done
  [ -n "$saved" ] && grep -q "download tests" "$saved" || fail "download link: nothing saved under $HOME"
  # The same name again keeps the first file and numbers the second.
  wd -X POST "$base/element/$link/click" -d '{}' >/dev/null
  for _ in $(seq 50); do [ -s "$(dirname "$saved")/export (1).json" ] && break; sleep 0.2; done
  [ -s "$(dirname "$saved")/export (1).json" ] && [ -s "$saved" ] || fail "second download of export.json: $(ls "$(dirname "$saved")")"

  # A second start hands over to the running copy and exits 0 without a window.
  timeout 20 "$program" "morvantile://open" >/dev/null 2>&1
  status=$?
  [ "$status" -eq 0 ] || fail "second start: exit $status"
  wd -X DELETE "$base" >/dev/null
fi

[ "$failures" -eq 0 ] && echo "all program checks passed"
exit $((failures > 0))
