#!/usr/bin/env bash
# Makes the portable archive with the same bytes for the same files: its entries sorted by name,
# every date SOURCE_DATE_EPOCH (the time of the release's commit; now when it is not set), stored as
# UTC, fixed permissions, no extra fields (owner, Unix times) and no folder entries.
#   make-portable.sh ARCHIVE.zip STAGING_FOLDER SOURCE=NAME...
# The files go into a folder "Pellarine" inside the archive.
set -euo pipefail
archive=$1 staging=$2
shift 2
rm -rf "$staging" "$archive"
mkdir -p "$staging/Pellarine"
for pair in "$@"; do
  cp "${pair%%=*}" "$staging/Pellarine/${pair#*=}"
done
stamp=${SOURCE_DATE_EPOCH:-$(date +%s)}
chmod 0644 "$staging"/Pellarine/*
touch -d "@$stamp" "$staging"/Pellarine/*
cd "$staging"
find Pellarine -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$archive" -@
