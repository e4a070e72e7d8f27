#!/usr/bin/env bash
# Makes the pictures of a soak or long run in FOLDER: good pictures of every format the Wine
# codecs decode, and bad ones: truncated, zero bytes, a JPEG named .png, a PNG header that claims
# 100000 x 100000 pixels, a 16-bit BMP, a 1 x 1 picture and a 20000 x 20000 picture that loads.
#   tools/soak_corpus.sh FOLDER
set -euo pipefail
dir=$1
mkdir -p "$dir"
cd "$dir"
convert -size 640x480 plasma:fractal -seed 1 good-plasma.bmp
convert -size 800x600 gradient:navy-orange good-gradient.jpg
convert -size 300x200 xc:none -fill 'rgba(255,0,0,0.5)' -draw 'circle 150,100 150,10' good-alpha.png
convert -size 320x240 plasma: -seed 2 -colors 64 good-palette.gif
convert -size 400x300 gradient:green-white good-strip.tif
convert -size 32x32 xc:orange good-icon.ico
convert -size 2400x1600 gradient:black-yellow good-large.jpg
convert -size 200x150 xc:gray -type Grayscale good-grey.jpg
convert -size 64x48 gradient:red-blue -define bmp:subtype=RGB565 bad-16bit.bmp
convert -size 1x1 xc:white bad-1x1.png
head -c 3000 good-large.jpg > bad-truncated.jpg
head -c 400 good-alpha.png > bad-truncated.png
: > bad-zero.bmp
cp good-gradient.jpg bad-jpeg-named.png
python3 - <<'PY'
import struct, zlib

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

def png(name, width, height, depth, colour, palette, rows):
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", palette)
    out += chunk(b"IDAT", rows) + chunk(b"IEND", b"")
    open(name, "wb").write(out)

# A header that claims 100000 x 100000 pixels, with a few rows of data behind it.
png("bad-huge-header.png", 100000, 100000, 8, 2, None, zlib.compress(b"\0" * 300001 * 2))

# 20000 x 20000, two-colour palette: a small file that decodes to a very large picture.
w = h = 20000
row = b"\0" + bytes([0b10110000] * ((w + 7) // 8))
z = zlib.compressobj(9)
data = b"".join(z.compress(row) for _ in range(h)) + z.flush()
png("bad-20000x20000.png", w, h, 1, 3, bytes([20, 40, 160, 240, 200, 40]), data)
PY
ls
