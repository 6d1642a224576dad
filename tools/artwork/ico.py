"""The icon file both artwork scripts write. Each picture is given as 32-bit RGBA pixels, top row
first; pictures below 256 pixels become BMP-style entries (a BITMAPINFOHEADER with doubled height,
the BGRA rows bottom-up and the AND mask, which every Windows reads), the 256-pixel picture a PNG
entry (Windows Vista and later), whose directory row says 0 for its width and height. Standard
library only."""
import struct
import zlib

# The sizes Windows asks an icon for at 100 % to 200 % (small and large icons, lists, the taskbar,
# Alt+Tab) and the 256-pixel picture of Explorer's large views.
ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
PNG_FROM_SIZE = 256


def ico_bytes(pictures):
    """`pictures`: (size in pixels, RGBA bytes of size * size pixels, top row first) per picture,
    in the order the directory lists them."""
    entries = [(size, entry_bytes(size, rgba)) for size, rgba in pictures]
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    directory = b""
    for size, data in entries:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return header + directory + b"".join(data for _, data in entries)


def entry_bytes(size, rgba):
    assert 0 < size <= 256 and len(rgba) == size * size * 4, (size, len(rgba))
    return png_bytes(size, rgba) if size >= PNG_FROM_SIZE else bitmap_entry(size, rgba)


def bitmap_entry(size, rgba):
    """BITMAPINFOHEADER, BGRA rows bottom-up, then the AND mask: a bit set where nothing is drawn,
    for the programs that still draw icons through the mask."""
    stride = size * 4
    rows = [rgba[y * stride:(y + 1) * stride] for y in range(size)]
    xor = bytearray()
    mask = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = row[x * 4:x * 4 + 4]
            xor += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(mask)


def png_bytes(size, rgba):
    """An 8-bit RGBA PNG, without filters: the icon's largest picture."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    stride = size * 4
    raw = b"".join(b"\x00" + rgba[y * stride:(y + 1) * stride] for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))
