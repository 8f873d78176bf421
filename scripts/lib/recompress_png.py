#!/usr/bin/env python3
"""Rewrites PNG files with their image data deflated at the best level, in place.

The game's PNG writer stores its pixels uncompressed (it has no compressor of its own); icons that a
browser downloads should not be ten times their size. usage: recompress_png.py FILE...
"""

import os
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    position = len(SIGNATURE)
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        yield kind, data[position + 8:position + 8 + length]
        position += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def recompress(data):
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    pixels = b"".join(body for kind, body in chunks(data) if kind == b"IDAT")
    packed = zlib.compress(zlib.decompress(pixels), 9)
    output = [SIGNATURE]
    for kind, body in chunks(data):
        if kind == b"IDAT":
            if packed is not None:
                output.append(chunk(b"IDAT", packed))
                packed = None
        else:
            output.append(chunk(kind, body))
    return b"".join(output)


def main(paths):
    if not paths:
        print("usage: recompress_png.py FILE...", file=sys.stderr)
        return 2
    for path in paths:
        try:
            with open(path, "rb") as file:
                data = recompress(file.read())
        except (OSError, ValueError, zlib.error, struct.error) as error:
            print("recompress_png: %s: %s" % (path, error), file=sys.stderr)
            return 1
        with open(path + ".tmp", "wb") as file:
            file.write(data)
        os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
