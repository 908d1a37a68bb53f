#!/usr/bin/env python3
"""Writes the font fuzz target's seed inputs into fuzz/corpus/font/: the smallest TrueType font
the text code can draw (two glyphs: an empty one and a square for "A"), and damaged copies of it.
The engine's font check test reads them too."""
import os
import struct

def table_directory(tables):
    tags = sorted(tables)
    header = struct.pack(">IHHHH", 0x00010000, len(tags), 64, 2, len(tags) * 16 - 64)
    offset = 12 + 16 * len(tags)
    records, body = b"", b""
    for tag in tags:
        data = tables[tag]
        records += struct.pack(">4sIII", tag.encode(), 0, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return header + records + body

def minimal_font():
    head = struct.pack(">IIIIHHQQhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                       0, 0, 500, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhh4hhH", 0x00010000, 800, -200, 0, 600, 0, 0, 500, 1, 0, 0,
                       0, 0, 0, 0, 0, 2)
    maxp = struct.pack(">IH", 0x00005000, 2)
    hmtx = struct.pack(">HhHh", 600, 0, 600, 100)
    square = struct.pack(">hhhhhHH4B4h4h", 1, 100, 0, 500, 700, 3, 0, 1, 1, 1, 1,
                         100, 400, 0, -400, 0, 0, 700, 0)
    square += b"\0" * (-len(square) % 4)
    glyf = square
    loca = struct.pack(">HHH", 0, 0, len(square) // 2)
    segments = [(0x41, 0x41, 1 - 0x41), (0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * n, 0, 2 * n, 4, 1, 0)
    sub += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\0\0"
    sub += b"".join(struct.pack(">H", s[0]) for s in segments)
    sub += b"".join(struct.pack(">h", s[2]) for s in segments)
    sub += b"\0\0" * n
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    return table_directory({"head": head, "hhea": hhea, "maxp": maxp, "hmtx": hmtx, "glyf": glyf,
                            "loca": loca, "cmap": cmap})

def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "font")
    os.makedirs(out, exist_ok=True)
    font = minimal_font()
    seeds = {
        "minimal.ttf": font,
        "empty.ttf": b"",
        "header_only.ttf": font[:12],
        "half.ttf": font[: len(font) // 2],
        "not_a_font.ttf": b"this is not a font file at all, only text\n",
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

if __name__ == "__main__":
    main()
