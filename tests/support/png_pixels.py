#!/usr/bin/env python3
"""Prints the colours of pixels of a PNG file, one "rrggbb" line per pixel.

Usage: png_pixels.py FILE X Y [X Y ...]

Reads 8-bit RGB and RGBA images without interlacing, which is what the
renderers the tests use write. Alpha is ignored: the pictures have an opaque
background.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        sys.exit(f"{path}: depth {depth}, colour type {colour}, interlace {interlace} not read")
    channels = 3 if colour == 2 else 4
    return width, height, channels, unfilter(zlib.decompress(idat), width, height, channels)


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = prev[i]
            corner = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return rows


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2 != 0:
        sys.exit(__doc__)
    width, height, channels, rows = read_png(sys.argv[1])
    coords = [int(v) for v in sys.argv[2:]]
    for x, y in zip(coords[::2], coords[1::2]):
        if not (0 <= x < width and 0 <= y < height):
            sys.exit(f"pixel ({x}, {y}) outside the {width} x {height} image")
        r, g, b = rows[y][x * channels:x * channels + 3]
        print(f"{r:02x}{g:02x}{b:02x}")


if __name__ == "__main__":
    main()
