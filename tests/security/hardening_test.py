#!/usr/bin/env python3
"""The release's hardening, read from the built files: ASLR (with its relocations), DEP and, for
64-bit programs, high-entropy ASLR in each program's PE header; the stack protector and the
checked string functions linked in (libssp's own failure texts are in the program, statically);
and signing with a throw-away certificate (tools/sign.sh), which osslsigncode then verifies, and
which no longer verifies once a byte of the program is changed.

hardening_test.py SIGN_SCRIPT PROGRAM... [--setup SETUP]"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA = 0x40, 0x100, 0x20
RELOCS_STRIPPED = 0x1
FAILURES = []


def check(condition, text):
    if not condition:
        FAILURES.append(text)


def pe_header(data):
    """(machine, characteristics, is 64-bit, dll characteristics, base relocation table size)"""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE header")
    machine, _, _, _, _, optional_size, characteristics = struct.unpack_from("<HHIIIHH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    wide = magic == 0x20B
    dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
    directories = optional + (112 if wide else 96)
    relocations_size = struct.unpack_from("<I", data, directories + 5 * 8 + 4)[0]
    return machine, characteristics, wide, dll_characteristics, relocations_size


def check_program(path):
    name = os.path.basename(path)
    data = open(path, "rb").read()
    machine, characteristics, wide, dll, relocations = pe_header(data)
    check(dll & DYNAMIC_BASE, f"{name}: no ASLR (DYNAMIC_BASE)")
    check(relocations > 0 and not characteristics & RELOCS_STRIPPED, f"{name}: no relocations, so ASLR cannot move it")
    check(dll & NX_COMPAT, f"{name}: no DEP (NX_COMPAT)")
    if wide:
        check(dll & HIGH_ENTROPY_VA, f"{name}: 64-bit without high-entropy ASLR (HIGH_ENTROPY_VA)")
    check(b"*** stack smashing detected ***" in data, f"{name}: no stack protector linked in")
    check(b"*** buffer overflow detected ***" in data, f"{name}: no checked string functions linked in")
    print(f"{name}: machine {machine:#x}, DllCharacteristics {dll:#06x}, relocations {relocations} bytes")


def verify(path, ca):
    return subprocess.run(["osslsigncode", "verify", "-CAfile", ca, "-in", path],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT).returncode == 0


def check_signing(sign_script, files):
    if shutil.which("osslsigncode") is None or shutil.which("openssl") is None:
        FAILURES.append("osslsigncode or openssl missing (tools/setup-machine.sh installs them)")
        return
    with tempfile.TemporaryDirectory() as folder:
        cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=Pellarine throw-away test certificate",
                        "-addext", "extendedKeyUsage=codeSigning", "-keyout", key, "-out", cert],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        copies = []
        for original in files:
            copy = os.path.join(folder, os.path.basename(original))
            shutil.copyfile(original, copy)
            copies.append(copy)
            check(not verify(copy, cert), f"{os.path.basename(copy)}: verifies before it was signed")
        subprocess.run(["bash", sign_script, cert, key] + copies, check=True)
        for copy in copies:
            name = os.path.basename(copy)
            check(verify(copy, cert), f"{name}: signed, but the signature does not verify")
            changed = bytearray(open(copy, "rb").read())
            changed[0x400] ^= 0xFF  # in the first section, covered by the signature's hash
            open(copy, "wb").write(changed)
            check(not verify(copy, cert), f"{name}: still verifies after a byte of it was changed")


def main():
    arguments = sys.argv[1:]
    setup = None
    if "--setup" in arguments:
        at = arguments.index("--setup")
        setup = arguments[at + 1]
        del arguments[at:at + 2]
    sign_script, programs = arguments[0], arguments[1:]
    for program in programs:
        check_program(program)
    check_signing(sign_script, programs + ([setup] if setup else []))
    for failure in FAILURES:
        print("FAIL:", failure)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
