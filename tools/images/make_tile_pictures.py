#!/usr/bin/env python3
"""Writes the network-view tile pictures: each 64 x 64 device picture halved
to 32 x 32 (2 x 2 averages weighted by alpha), as "<name>_tile.png" in
resources/embedded/images/devices/tile/. The tile has room for a picture of
32 pixels above its five identity lines and foot button.

Run from the repository root after adding or changing a device picture."""

import pathlib
import struct
import sys
import zlib

SOURCE = pathlib.Path("resources/embedded/images/devices")
TARGET = SOURCE / "tile"


def read_rgba(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGBA, not interlaced")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def halve(width, height, rows):
    out = []
    for y in range(0, height, 2):
        line = bytearray()
        for x in range(0, width, 2):
            px = [rows[y + dy][(x + dx) * 4:(x + dx) * 4 + 4] for dy in (0, 1) for dx in (0, 1)]
            alpha = sum(p[3] for p in px)
            for c in range(3):
                line.append(round(sum(p[c] * p[3] for p in px) / alpha) if alpha else 0)
            line.append(round(alpha / 4))
        out.append(line)
    return width // 2, height // 2, out


def write_rgba(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(line) for line in rows)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    TARGET.mkdir(exist_ok=True)
    for source in sorted(SOURCE.glob("*.png")):
        write_rgba(TARGET / (source.stem + "_tile.png"), *halve(*read_rgba(source)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
