#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz, with AddressSanitizer and UBSan (a memory
# fault that does not crash, or undefined behaviour, stops the run as a fault), and runs each for a
# bounded time.
#   bash tools/fuzz.sh [SECONDS] [TARGET...]      (default: 30 seconds, every target)
# Each target keeps its corpus in build/fuzz/corpus/TARGET, so later runs start where earlier
# ones stopped. A crash leaves its input in build/fuzz/crashes/; turn it into a test case.
# Exit status 0 when no target found a fault.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(JournalReaderFuzz LanguageFileFuzz FileNamePatternFuzz RunRecordFuzz)

mkdir -p build/fuzz
# The fuzz preset: clang, and PELLARINE_FUZZ instruments everything for libFuzzer, ASan and UBSan.
{ cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j2 --target "${targets[@]}"; } >build/fuzz/build.log 2>&1 \
  || { tail -n 40 build/fuzz/build.log; echo "fuzz build failed"; exit 1; }

# A target without the sanitizers' checks would only find crashes: refuse to call that fuzzing.
for target in "${targets[@]}"; do
  symbols=$(nm build/fuzz/tools/fuzz/"$target" 2>/dev/null)
  if ! grep -q '__asan_report_load' <<<"$symbols" || ! grep -q '__ubsan_handle_' <<<"$symbols"; then
    echo "fuzz $target: FAILED (not built with AddressSanitizer and UBSan)"
    exit 1
  fi
done

status=0
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus" build/fuzz/crashes
  # Long enough inputs for a savegame's journal; a timeout or memory blow-up counts as a fault.
  if build/fuzz/tools/fuzz/"$target" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
       -rss_limit_mb=2048 -artifact_prefix=build/fuzz/crashes/"$target"- -print_final_stats=1 \
       >build/fuzz/"$target".log 2>&1; then
    echo "fuzz $target: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' build/fuzz/"$target".log | grep -o '[0-9]*$') runs in ${seconds}s)"
  else
    echo "fuzz $target: FAILED (see build/fuzz/$target.log)"
    tail -n 30 build/fuzz/"$target".log
    status=1
  fi
done
exit $status
