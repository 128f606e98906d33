#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT
"""Writes the seed corpus of bitmap_file_fuzzer: a valid sheet, each header
form, and the truncated and oversized cases. Run from anywhere; it writes
into the corpus folder beside this script."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def picture(width, height, bits=8):
    stride = (bits * width + 31) // 32 * 4
    rows = []
    for row in range(abs(height)):
        line = bytes(10 if (x + row) % 5 == 0 else 11 + (x * 3 + row) % 107 for x in range(min(width, stride)))
        rows.append(line + bytes(stride - len(line)))
    return b"".join(rows)


def table(count, quad=True):
    entries = []
    for i in range(count):
        entry = bytes((i, 255 - i, i ^ 0x5A))
        entries.append(entry + (b"\0" if quad else b""))
    return b"".join(entries)


def info(width, height, bits=8, compression=0, size_image=0, clr_used=0, size=40):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, size_image, 2835, 2835,
                         clr_used, 0)
    return header + b"\xee" * (size - 40)


def core(width, height, bits=8):
    return struct.pack("<IHHHH", 12, width & 0xFFFF, height & 0xFFFF, 1, bits)


def bmp(header, colours, pixels, off_bits=True, gap=b""):
    body = header + colours + gap
    offset = 14 + len(body) if off_bits else 0
    return b"BM" + struct.pack("<IHHI", 14 + len(body) + len(pixels), 0, 0, offset) + body + pixels


def main():
    os.makedirs(HERE, exist_ok=True)
    sheet = bmp(info(64, 64), table(256), picture(64, 64))
    cases = {
        "sheet-64x64": sheet,
        "sheet-61x10": bmp(info(61, 10), table(256), picture(61, 10)),
        "no-file-header": info(61, 10) + table(256) + picture(61, 10),
        "off-bits-zero": bmp(info(61, 10), table(256), picture(61, 10), off_bits=False),
        "off-bits-gap": bmp(info(61, 10), table(256), picture(61, 10), gap=b"\xcc" * 12),
        "core-header": bmp(core(61, 10), table(256, quad=False), picture(61, 10)),
        "core-no-file-header": core(64, 8) + table(256, quad=False) + picture(64, 8),
        "v5-header": bmp(info(61, 10, size=124), table(256), picture(61, 10)),
        "sixteen-colours": bmp(info(64, 16, clr_used=16), table(16), picture(64, 16)),
        "top-down": bmp(info(61, -10), table(256), picture(61, 10)),
        "size-image-given": bmp(info(61, 10, size_image=640), table(256), picture(61, 10)),
        "short-pixels": sheet[:len(sheet) - 1000],
        "short-colour-table": bmp(info(4, 4), table(256), picture(4, 4))[:14 + 40 + 400],
        "fewer-than-40": (info(61, 10) + table(256))[:39],
        "bm-fewer-than-54": sheet[:53],
        "depth-24": bmp(info(8, 8, bits=24), b"", picture(8, 8, bits=24)),
        "depth-4": bmp(info(8, 8, bits=4), table(16), picture(8, 8, bits=4)),
        "rle8": bmp(info(8, 8, compression=1, size_image=4), table(256), b"\x08\x0b\x00\x01"),
        "size-image-huge": bmp(info(64, 64, size_image=0xFFFFFFF0), table(256), picture(64, 4)),
        "rows-beyond-file": bmp(info(30000, 30000), table(256), picture(64, 4)),
        "rows-overflow": bmp(info(0x7FFFFFFF, 0x7FFFFFFF), table(256), b""),
        "clr-used-huge": bmp(info(64, 64, clr_used=0x40000001), table(16), b""),
        "one-pixel": bmp(info(1, 1), table(256), b"\x0b\0\0\0"),
    }
    for name, data in cases.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
