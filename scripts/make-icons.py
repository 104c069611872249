#!/usr/bin/env python3
"""Draws the icons of PowerkeepMain and writes them to dialog/icons/.

powerkeep.ico  the program icon: the USB trident with a mains plug at its
               lower right, 48, 32 and 16 pixels.
port.ico       the port icon: a mains plug (prongs to the left) joined to a
               horizontal USB symbol, a plus sign beside its upper branch,
               60 x 30 pixels.

Every image is a 32-bit BGRA bitmap with straight alpha and a 1-bit mask,
uncompressed. Shapes are tested at SS x SS points per pixel, which gives
the anti-aliased edges. Geometry is given in pixels of the image it draws,
so each size can keep its strokes on whole pixels.

Usage: make-icons.py [--png DIR]   (--png also writes each image as PNG)
"""
import os
import struct
import sys
import zlib

SS = 8  # samples per pixel along each axis

# ---------------------------------------------------------------- shapes
# A shape is a function (x, y) -> bool in pixel coordinates, where pixel
# (i, j) covers [i, i+1) x [j, j+1).


def circle(cx, cy, r):
    r2 = r * r
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r2


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def segment(ax, ay, bx, by, w):
    """A stroke of width w from a to b with round ends."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    h2 = (w / 2.0) ** 2

    def inside(x, y):
        t = ((x - ax) * dx + (y - ay) * dy) / ll if ll else 0.0
        t = min(1.0, max(0.0, t))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= h2
    return inside


def polyline(points, w):
    parts = [segment(*points[i], *points[i + 1], w) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def polygon(points):
    n = len(points)

    def inside(x, y):
        hit = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def difference(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


# -------------------------------------------------------------- rendering

def render(width, height, layers):
    """layers: (shape, (r, g, b)) from bottom to top. Returns rows of
    (r, g, b, a), top row first, with straight (not premultiplied) alpha."""
    rows = []
    step = 1.0 / SS
    for j in range(height):
        row = []
        for i in range(width):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(SS):
                y = j + (sy + 0.5) * step
                for sx in range(SS):
                    x = i + (sx + 0.5) * step
                    for shape, colour in reversed(layers):
                        if shape(x, y):
                            acc[0] += colour[0]
                            acc[1] += colour[1]
                            acc[2] += colour[2]
                            hits += 1
                            break
            if hits:
                row.append((round(acc[0] / hits), round(acc[1] / hits), round(acc[2] / hits),
                            round(255.0 * hits / (SS * SS))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


# ---------------------------------------------------------------- pictures

TRIDENT = (0x1B, 0x4F, 0x91)   # deep blue
PLUG = (0xE0, 0x7A, 0x10)      # amber
DARK = (0x26, 0x2B, 0x33)      # the port icon: dark on transparent


def trident_vertical(g):
    """The USB symbol standing up, from the geometry g (pixel units)."""
    x = g["x"]
    w = g["w"]
    head = polygon([(x, g["top"]), (x + g["head"], g["top"] + g["headh"]),
                    (x - g["head"], g["top"] + g["headh"])])
    shaft = rect(x - w / 2, g["top"] + g["headh"] - 0.5, x + w / 2, g["base"])
    base = circle(x, g["base"], g["baser"])
    lx, ly = g["left"]
    left = polyline([(x, g["lfrom"]), (lx, g["lfrom"] - (x - lx)), (lx, ly)], w)
    left_end = circle(lx, ly, g["dot"])
    rx, ry = g["right"]
    right = polyline([(x, g["rfrom"]), (rx, g["rfrom"] - (rx - x)), (rx, ry)], w)
    sq = g["sq"]
    right_end = rect(rx - sq, ry - sq, rx + sq, ry + sq)
    return union(head, shaft, base, left, left_end, right, right_end)


def plug_upright(p):
    """A mains plug with its prongs up and a short cable out of its foot."""
    x0, y0, x1, y1 = p["body"]
    body = round_rect(x0, y0, x1, y1, p["r"])
    prongs = [rect(px, p["prong_top"], px + p["prong_w"], y0 + 0.5) for px in p["prongs"]]
    cx = (x0 + x1) / 2.0
    cable = rect(cx - p["cable_w"] / 2, y1 - 0.5, cx + p["cable_w"] / 2, p["cable_end"])
    return union(body, cable, *prongs)


def program_icon(size):
    g, p = PROGRAM_GEOMETRY[size]
    trident = trident_vertical(g)
    plug = plug_upright(p)
    return render(size, size, [(trident, TRIDENT), (plug, PLUG)])


# Per size, on the pixel grid: strokes of whole pixels, centred where they
# stay sharp.
PROGRAM_GEOMETRY = {
    48: (dict(x=18.0, w=4.0, top=1.0, head=6.5, headh=10.0, base=39.5, baser=5.5,
              lfrom=33.0, left=(8.0, 19.0), dot=4.25,
              rfrom=25.0, right=(28.0, 14.0), sq=3.5),
         dict(body=(27.0, 34.0, 45.0, 44.0), r=3.0, prongs=(30.0, 39.0), prong_w=3.0,
              prong_top=25.0, cable_w=4.0, cable_end=48.0)),
    32: (dict(x=12.5, w=3.0, top=0.5, head=5.0, headh=7.0, base=27.0, baser=3.75,
              lfrom=23.0, left=(5.0, 13.0), dot=3.0,
              rfrom=19.0, right=(21.0, 10.5), sq=2.5),
         dict(body=(19.0, 22.0, 31.0, 29.0), r=2.0, prongs=(21.0, 27.0), prong_w=2.0,
              prong_top=16.0, cable_w=3.0, cable_end=32.0)),
    16: (dict(x=6.0, w=2.0, top=0.0, head=2.5, headh=4.0, base=13.0, baser=2.25,
              lfrom=11.5, left=(2.0, 6.5), dot=1.75,
              rfrom=9.5, right=(11.0, 4.5), sq=1.5),
         dict(body=(10.0, 11.0, 16.0, 15.0), r=1.0, prongs=(11.0, 14.0), prong_w=1.0,
              prong_top=8.0, cable_w=2.0, cable_end=16.0)),
}


def port_icon():
    w, h = 60, 30
    cy = 15.0
    stroke = 2.5
    # The plug, prongs to the left, with a slot across its body.
    prongs = union(rect(2.0, 8.5, 10.0, 11.5), rect(2.0, 18.5, 10.0, 21.5))
    body = difference(round_rect(9.0, 5.0, 19.0, 25.0, 3.0), rect(14.0, 9.0, 16.0, 21.0))
    cable = rect(18.0, cy - stroke / 2, 25.0, cy + stroke / 2)
    # The USB symbol lying down, its base circle where the cable arrives.
    base = circle(26.0, cy, 3.5)
    shaft = rect(26.0, cy - stroke / 2, 51.0, cy + stroke / 2)
    head = polygon([(58.5, cy), (50.0, cy - 5.0), (50.0, cy + 5.0)])
    upper = polyline([(32.0, cy), (38.0, 7.0), (43.0, 7.0)], stroke)
    upper_end = circle(44.5, 7.0, 2.75)
    lower = polyline([(36.0, cy), (42.0, 23.0), (45.0, 23.0)], stroke)
    lower_end = rect(44.0, 20.5, 49.0, 25.5)
    plus = union(rect(49.0, 3.0, 57.0, 5.5), rect(51.75, 0.25, 54.25, 8.25))
    picture = union(prongs, body, cable, base, shaft, head, upper, upper_end, lower,
                    lower_end, plus)
    return render(w, h, [(picture, DARK)])


# ------------------------------------------------------------------ files

def icon_image(rows):
    """BITMAPINFOHEADER, bottom-up BGRA rows, then the AND mask (set where
    the pixel is more transparent than opaque)."""
    h = len(rows)
    w = len(rows[0])
    mask_stride = ((w + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
        bits = bytearray(mask_stride)
        for i, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def write_ico(path, images):
    """images: list of rows (see render)."""
    blobs = [icon_image(rows) for rows in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(blobs)))
    offset = 6 + 16 * len(blobs)
    for rows, blob in zip(images, blobs):
        w, h = len(rows[0]), len(rows)
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = os.path.join(root, "dialog", "icons")
    os.makedirs(out_dir, exist_ok=True)
    png_dir = argv[argv.index("--png") + 1] if "--png" in argv else None

    program = [program_icon(s) for s in (48, 32, 16)]
    port = port_icon()
    write_ico(os.path.join(out_dir, "powerkeep.ico"), program)
    write_ico(os.path.join(out_dir, "port.ico"), [port])
    if png_dir:
        os.makedirs(png_dir, exist_ok=True)
        for rows in program:
            write_png(os.path.join(png_dir, "powerkeep-%d.png" % len(rows)), rows)
        write_png(os.path.join(png_dir, "port.png"), port)


if __name__ == "__main__":
    main(sys.argv[1:])
