#!/usr/bin/env bash
# Runs inside the test guest, started by its first process with the job's disk at /job. /job/job.env
# says what to do:
#   JOB=prefix   makes the guest's Wine prefix with the test session's set-up (once, when the image
#                is made; the image keeps it)
#   JOB=suite    runs the 32-bit build's suite in that prefix (tools/guest32/suite.sh: each
#                GoogleTest program as one process, the other tests under ctest), from a copy of
#                the checkout put at the host's path (SOURCE), with every time limit multiplied
#                by FACTOR, and leaves the results in /job/results; TESTS, when set, is the
#                regular expression of the tests to run (ctest -R); PYTHON is the python3 the
#                build names, made a link to the guest's where it has none
# Lines beginning "@@" on the console are for tools/test32-guest.sh.
set -uo pipefail
. /job/job.env
prefix=/var/lib/pellarine/wineprefix
echo "@@ booted in $(cut -d' ' -f1 /proc/uptime) s"
mark() { echo "@@ $1 at $(cut -d' ' -f1 /proc/uptime) s"; }

mkdir -p /job/results
# The checkout where the host has it, so the paths written into the build are right here too.
mkdir -p "$SOURCE"
mount --bind /job/tree "$SOURCE"
cd "$SOURCE" || exit 1
if [ -n "${PYTHON:-}" ] && [ ! -e "$PYTHON" ]; then mkdir -p "$(dirname "$PYTHON")" && ln -s /usr/bin/python3 "$PYTHON"; fi
. tools/wine-session.sh

case "$JOB" in
  prefix)
    mkdir -p "$(dirname "$prefix")"
    wine_session_start "$prefix"
    wine_session_stop
    [ -f "$prefix/system.reg" ] && [ -d "$prefix/drive_c/windows/syswow64" ] && echo ok >/job/results/prefix
    mark "prefix made"
    ;;
  suite)
    mark "session starting"
    wine_session_start "$prefix"
    mark "session started"
    df -h / /tmp /job | sed 's/^/@@ /'
    # Everything runs several times slower here than on the machines the limits were set for.
    python3 tools/guest32/time-limits.py "$FACTOR" build/win32
    # ctest's part also on the console, to follow the run there (build/guest32/console.log on the host).
    PELLARINE_PROGRAM_MINUTES=$PELLARINE_PROGRAM_MINUTES bash tools/guest32/suite.sh build/win32 /job/results "$TESTS"
    mark "suite ended"
    [ -f /job/results/ctest.log ] \
      && python3 tools/guest32/times.py /job/results/tests.json /job/results/ctest.log | sed 's/^/@@ /'
    wine_session_stop
    ;;
esac
cd /
umount "$SOURCE"
sync
