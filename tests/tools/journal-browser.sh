#!/usr/bin/env bash
# The journal book in a real browser. Headless Chromium opens journal.html from the disk, as a
# player would: a screenshot must show the page's parchment and every picture, and a print must
# give one sheet per journal page. A harness page of this test (the book itself holds no script)
# frames the book and reports what the browser made of it: pictures loaded, no script, the texts.
# Where no Chromium is installed the test says so and ends as skipped (exit 77), never as passed.
#   journal-browser.sh JOURNAL_TOOL SAVEGAME_MAKER [RUNNER]
# RUNNER (e.g. "wine") runs the tools when they are Windows programs.
# PELLARINE_BOOK_SCREENSHOT=FILE keeps the screenshot (docs/screenshots/journal-book.png is one).
set -uo pipefail
tool=$1 maker=$2 runner=${3:-}

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  message="SKIPPED: Chromium is not installed (Debian package chromium); the journal book was NOT checked in a browser"
  echo "$message"
  echo "$message" >&2
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { (cd "$work" && $runner "$@"); }

# Chromium as a test runs it: headless, as root too, nothing from the network, a fresh profile.
chrome_runs=0
chrome() {  # chromium arguments...
  chrome_runs=$((chrome_runs + 1))
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars --force-device-scale-factor=1 \
    --user-data-dir="$work/profile$chrome_runs" "$@" 2>>"$work/chromium.log" </dev/null
}

# Pictures drawn here: small scenes, each with one large field of a colour the book's own look never
# uses, so the screenshot shows whether the picture was drawn.
sky='#3d6fb6' forest='#2f7a3a' machine='#6b2d8e'
convert -size 240x150 "xc:$sky" -fill '#1d3f6e' -draw 'rectangle 0,100 240,150' -fill '#f2d95c' \
  -draw 'circle 180,40 180,22' -fill '#24301f' -draw 'polygon 40,100 80,78 130,100' -quality 90 "$work/sky.jpg"
convert -size 240x150 "xc:$forest" -fill '#5a3a1a' -draw 'rectangle 40,60 52,150' -draw 'rectangle 150,50 164,150' \
  -fill '#9fd18b' -draw 'circle 46,55 46,25' -draw 'circle 157,45 157,12' -quality 90 "$work/forest.jpg"
convert -size 240x150 "xc:$machine" -fill '#d4a93a' -draw 'circle 120,75 120,30' -fill "$machine" \
  -draw 'circle 120,75 120,55' -fill '#d4a93a' -draw 'rectangle 114,20 126,130' -draw 'rectangle 65,69 175,81' \
  -quality 90 "$work/machine.jpg"

printf 'Evening by the lake.\nThe water is still; something glints on the island.' >"$work/1.txt"
printf '%s' "A note that must show as it is: <script>document.title = 'pwned'</script> & \"quotes\"" >"$work/3.txt"
printf 'Die Maschine \xe2\x80\x94 \xd0\x96 \xce\xa9 \xf0\x9f\x98\x80 \xc2\xbd\nzweite Zeile' >"$work/4.txt"
run "$maker" --page 1.txt sky.jpg --page - forest.jpg --page 3.txt - --page 4.txt machine.jpg game.m4s >/dev/null \
  || fail "maker"
mkdir "$work/out"
# A picture pattern whose names need escaping in an address.
run "$tool" --html --image 'photo #<2>' game.m4s out >"$work/stdout" 2>"$work/stderr" || fail "tool: $(cat "$work/stderr")"
[ -f "$work/out/journal.html" ] || { fail "no journal.html"; exit 1; }

# The screenshot: not blank, the parchment behind, and each picture drawn.
chrome --window-size=900,1300 --screenshot="$work/shot.png" "file://$work/out/journal.html" >/dev/null
if [ ! -s "$work/shot.png" ]; then
  fail "no screenshot"
else
  colours=$(convert "$work/shot.png" -format '%k' info:)
  [ "$colours" -gt 200 ] || fail "the screenshot is (almost) blank: $colours colours"
  pixels_like() {  # colour: how many pixels of the screenshot are near it
    convert "$work/shot.png" -alpha off -fuzz 6% -fill black +opaque "$1" -fill white -opaque "$1" \
      -format '%[fx:round(mean*w*h)]' info:
  }
  [ "$(pixels_like '#e8dcc0')" -gt 200000 ] || fail "no parchment behind the pages"
  for colour in "$sky" "$forest" "$machine"; do
    n=$(pixels_like "$colour")
    [ "$n" -gt 8000 ] || fail "picture of colour $colour not drawn ($n pixels)"
  done
  [ -n "${PELLARINE_BOOK_SCREENSHOT:-}" ] && cp "$work/shot.png" "$PELLARINE_BOOK_SCREENSHOT"
fi

# The harness: frames a book and writes what the browser made of it into its own page.
harness() {  # book-folder
  cat >"$work/harness-$1.html" <<EOF
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>harness</title></head><body>
<iframe id="book" src="$1/journal.html" width="900" height="1300"></iframe>
<pre id="result">no answer</pre>
<script>
window.addEventListener('load', function () {
  var result = document.getElementById('result');
  try {
    var book = document.getElementById('book').contentDocument;
    var images = Array.prototype.slice.call(book.images);
    var loaded = images.filter(function (i) { return i.complete && i.naturalWidth > 0; });
    result.textContent = JSON.stringify({
      charset: book.characterSet, title: book.title, scripts: book.scripts.length,
      pages: book.querySelectorAll('section.page').length, images: images.length, loaded: loaded.length,
      sizes: loaded.map(function (i) { return i.naturalWidth + 'x' + i.naturalHeight; }),
      texts: Array.prototype.map.call(book.querySelectorAll('.text'), function (p) { return p.innerText; })
    });
  } catch (e) { result.textContent = 'error: ' + e; }
});
</script></body></html>
EOF
  chrome --allow-file-access-from-files --virtual-time-budget=5000 --dump-dom "file://$work/harness-$1.html" \
    >"$work/dom-$1.html"
  python3 -c 'import html, re, sys
m = re.search(r"<pre id=\"result\">(.*?)</pre>", open(sys.argv[1], encoding="utf-8").read(), re.S)
print(html.unescape(m.group(1)) if m else "no result")' "$work/dom-$1.html"
}

report=$(harness out)
python3 - "$report" <<'EOF' || fail "what the browser made of the book: $report"
import json, sys
r = json.loads(sys.argv[1])
expected_texts = [
    "Evening by the lake.\nThe water is still; something glints on the island.",
    "A note that must show as it is: <script>document.title = 'pwned'</script> & \"quotes\"",
    "Die Maschine \u2014 \u0416 \u03a9 \U0001F600 \u00bd\nzweite Zeile",
]
checks = {
    "charset": r["charset"] == "UTF-8",
    "no script, none run": r["scripts"] == 0 and "pwned" not in r["title"],
    "four pages": r["pages"] == 4,
    "every picture loaded": r["images"] == 3 and r["loaded"] == 3 and r["sizes"] == ["240x150"] * 3,
    "texts as written": r["texts"] == expected_texts,
}
bad = [name for name, ok in checks.items() if not ok]
if bad:
    print("failed: " + ", ".join(bad))
    sys.exit(1)
EOF

# The harness tells a missing picture: the same book without one of its pictures.
cp -r "$work/out" "$work/broken"
rm "$work/broken/photo #02.jpg"
report=$(harness broken)
python3 -c 'import json, sys; r = json.loads(sys.argv[1]); sys.exit(not (r["images"] == 3 and r["loaded"] == 2))' \
  "$report" || fail "a missing picture went unnoticed: $report"

# Printed: one sheet per journal page.
chrome --no-pdf-header-footer --print-to-pdf="$work/book.pdf" "file://$work/out/journal.html" >/dev/null
sheets=$(grep -a -o '/Type /Pages\?\b' "$work/book.pdf" | grep -c '/Page$')
[ "$sheets" -eq 4 ] || fail "printed on $sheets sheets, not 4"

if [ $failures -gt 0 ]; then
  echo "--- chromium's log"; tail -n 30 "$work/chromium.log"
  exit 1
fi
echo "journal-browser: all checks passed"
