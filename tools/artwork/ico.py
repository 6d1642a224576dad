"""The icon file both artwork scripts write: a directory of 16-byte entries, then the pictures (each a
BITMAPINFOHEADER with doubled height, its colours, the XOR bits and the AND mask). Standard library
only."""
import struct


def ico_bytes(images):
    """`images`: (size in pixels, palette colours or 0, bits per pixel, picture bytes) per picture,
    in the order the directory lists them."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, colours, bits, data in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return header + entries + b"".join(data for _, _, _, data in images)

