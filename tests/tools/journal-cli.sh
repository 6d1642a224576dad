#!/usr/bin/env bash
# The command-line journal tool end to end: files and bytes, exit status, messages on standard
# error in English or from a Language.ini beside the program, "pages: N" last on standard output.
#   journal-cli.sh JOURNAL_TOOL SAVEGAME_MAKER LANGUAGE_DIR [RUNNER]
# RUNNER (e.g. "wine") runs the tools when they are Windows programs.
set -uo pipefail
tool=$1 maker=$2 langs=$3 runner=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { (cd "$work" && $runner "$@"); }

printf 'Hi\nthere \xe2\x82\xac' >"$work/p1.txt"
printf '\xff\xd8\x00\x01\xd9' >"$work/p1.jpg"
printf 'only text' >"$work/p2.txt"
run "$maker" --lengths 10,100,7,50,3 --page p1.txt p1.jpg --page p2.txt - game.m4s >/dev/null || fail "maker"
printf 'ubi/b0-L' >"$work/bad.m4s"
mkdir -p "$work/out" "$work/out2"

# Success: files, bytes, exit 0, last line.
run "$tool" game.m4s out >"$work/stdout" 2>"$work/stderr"; status=$?
[ $status -eq 0 ] || fail "success exit $status"
[ "$(tail -n 1 "$work/stdout" | tr -d '\r')" = "pages: 2" ] || fail "last line: $(cat "$work/stdout")"
grep -q "2 journal pages were saved" "$work/stderr" || fail "done message: $(cat "$work/stderr")"
[ "$(ls "$work/out" | tr '\n' ' ')" = "image001.jpg page001.txt page002.txt " ] || fail "files: $(ls "$work/out")"
cmp -s "$work/out/page001.txt" <(printf 'Hi\r\nthere \x80') || fail "page001.txt bytes"
cmp -s "$work/out/image001.jpg" "$work/p1.jpg" || fail "image001.jpg bytes"

# Patterns.
run "$tool" --image 'pic<1>' --text 'txt<>' game.m4s out2 >/dev/null 2>&1 || fail "patterns exit"
[ "$(ls "$work/out2" | tr '\n' ' ')" = "pic1.jpg txt1.txt txt2.txt " ] || fail "pattern files: $(ls "$work/out2")"

# Invalid input: exit 2, the first failing check's message only, nothing written.
check_invalid() {  # expected-message args...
  local expected=$1; shift
  rm -rf "$work/out3"; mkdir "$work/out3"
  run "$tool" "$@" >"$work/stdout" 2>"$work/stderr"; local s=$?
  [ $s -eq 2 ] || fail "$* exit $s"
  grep -q "$expected" "$work/stderr" || fail "$*: $(cat "$work/stderr")"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "$*: more than one message"
  [ -z "$(ls "$work/out3")" ] || fail "$*: wrote files"
  grep -q "pages:" "$work/stdout" && fail "$*: printed pages"
}
check_invalid "choose an existing Myst IV savegame" missing.m4s out3
check_invalid "existing target folder" game.m4s missing
check_invalid "picture file names" --image image --text page game.m4s out3
check_invalid "text file names may only hold digits" --text 'page<-1>' game.m4s out3
check_invalid "not a Myst IV savegame" bad.m4s out3
run "$tool" >/dev/null 2>&1; [ $? -eq 2 ] || fail "no arguments"
run "$tool" --bogus game.m4s out3 >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown option"
run "$tool" --help | grep -q "Usage: pellarine-journal" || fail "--help"

# A savegame that a page file would overwrite: refused before anything is written, exit 2; also
# when the tool is given paths relative to the current folder.
rm -rf "$work/out4"; mkdir "$work/out4"; cp "$work/game.m4s" "$work/out4/page001.txt"
run "$tool" out4/page001.txt out4 >"$work/stdout" 2>"$work/stderr"; s=$?
[ $s -eq 2 ] || fail "savegame overwrite exit $s"
grep -q "same name as the savegame" "$work/stderr" || fail "overwrite message: $(cat "$work/stderr")"
cmp -s "$work/out4/page001.txt" "$work/game.m4s" || fail "the savegame was changed"
[ "$(ls "$work/out4" | tr '\n' ' ')" = "page001.txt " ] || fail "overwrite: wrote $(ls "$work/out4")"

# A failure while reading: exit 1.
head -c 18830 "$work/game.m4s" >"$work/cut.m4s"
run "$tool" cut.m4s out3 >/dev/null 2>"$work/stderr"; s=$?
[ $s -eq 1 ] || fail "damaged exit $s"
grep -q "Damaged savegame" "$work/stderr" || fail "damaged message: $(cat "$work/stderr")"

# A Language.ini beside the program speaks instead of English.
mkdir -p "$work/bin"
cp "$tool" "$work/bin/"
cp "$langs/de/Language.ini" "$work/bin/Language.ini"
run "$work/bin/$(basename "$tool")" bad.m4s out3 >/dev/null 2>"$work/stderr"
grep -q "kein Myst IV-Spielstand" "$work/stderr" || fail "German message: $(cat "$work/stderr")"

# An empty Language.ini beside the program is no language: the messages stay English.
: >"$work/bin/Language.ini"
run "$work/bin/$(basename "$tool")" bad.m4s out3 >/dev/null 2>"$work/stderr"
grep -q "not a Myst IV savegame" "$work/stderr" || fail "empty Language.ini: $(cat "$work/stderr")"

[ $failures -eq 0 ] && echo "journal-cli: all checks passed"
exit $((failures > 0))
