#!/usr/bin/env bash
# Signs Windows programs and setups in place (Authenticode, SHA-256) with osslsigncode:
#   tools/sign.sh CERT KEY FILE...
# CERT is the certificate (PEM or DER, with its chain), KEY its private key. The signing time is
# SOURCE_DATE_EPOCH when it is set, so that a release built twice is signed with the same bytes.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: tools/sign.sh CERT KEY FILE..." >&2
  exit 2
fi
cert=$1 key=$2
shift 2
for file in "$@"; do
  osslsigncode sign -certs "$cert" -key "$key" -h sha256 -n Pellarine \
    ${SOURCE_DATE_EPOCH:+-time "$SOURCE_DATE_EPOCH"} -in "$file" -out "$file.signed" >/dev/null
  mv -f "$file.signed" "$file"
done
