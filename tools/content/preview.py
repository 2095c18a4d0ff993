#!/usr/bin/env python3
"""Draws .glb models into a PNG contact sheet (painter's algorithm, flat light) for checking by eye.

usage: preview.py out.png model.glb [model.glb ...]
       preview.py --textured out.png model.glb texture.png   (texture on the first sub-mesh, glTF uv)
"""
import json
import math
import struct
import sys

import numpy as np
from PIL import Image, ImageDraw


def read_glb(path):
    data = open(path, "rb").read()
    jlen = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + jlen])
    blob = data[20 + jlen + 8:]
    prims = []

    def acc(i):
        a = doc["accessors"][i]
        v = doc["bufferViews"][a["bufferView"]]
        n = {"SCALAR": 1, "VEC2": 2, "VEC3": 3}[a["type"]]
        dt = np.float32 if a["componentType"] == 5126 else np.uint32
        arr = np.frombuffer(blob, dtype=dt, count=a["count"] * n, offset=v["byteOffset"])
        return arr.reshape(-1, n) if n > 1 else arr

    for node in doc["nodes"]:
        t = np.array(node.get("translation", [0, 0, 0]))
        for p in doc["meshes"][node["mesh"]]["primitives"]:
            col = doc["materials"][p["material"]]["pbrMetallicRoughness"]["baseColorFactor"]
            prims.append((acc(p["attributes"]["POSITION"]) + t, acc(p["indices"]).reshape(-1, 3), col,
                          acc(p["attributes"]["TEXCOORD_0"])))
    return prims


def render(prims, size=256, yaw=25, pitch=15):
    allp = np.concatenate([p[0] for p in prims])
    c = (allp.min(0) + allp.max(0)) / 2
    r = np.linalg.norm(allp.max(0) - allp.min(0)) / 2 or 1
    ya, pa = math.radians(yaw), math.radians(pitch)
    rot_y = np.array([[math.cos(ya), 0, math.sin(ya)], [0, 1, 0], [-math.sin(ya), 0, math.cos(ya)]])
    rot_x = np.array([[1, 0, 0], [0, math.cos(pa), -math.sin(pa)], [0, math.sin(pa), math.cos(pa)]])
    m = rot_x @ rot_y
    light = np.array([0.3, 0.6, 0.75])
    light /= np.linalg.norm(light)
    polys = []
    for pos, idx, col, _ in prims:
        v = (pos - c) @ m.T / r
        for a, b, cc in idx:
            p0, p1, p2 = v[a], v[b], v[cc]
            n = np.cross(p1 - p0, p2 - p0)
            ln = np.linalg.norm(n)
            if ln == 0 or n[2] <= 0:  # back face (camera looks down -z)
                continue
            shade = 0.35 + 0.65 * max(0.0, float(np.dot(n / ln, light)))
            fill = tuple(int(255 * min(1, col[i] * shade)) for i in range(3))
            pts = [((q[0] * 0.45 + 0.5) * size, (0.5 - q[1] * 0.45) * size) for q in (p0, p1, p2)]
            polys.append(((p0[2] + p1[2] + p2[2]) / 3, pts, fill))
    im = Image.new("RGB", (size, size), (70, 80, 95))
    d = ImageDraw.Draw(im)
    for _, pts, fill in sorted(polys, key=lambda x: x[0]):
        d.polygon(pts, fill=fill)
    return im


def render_textured(prims, tex, size=384, yaw=35, pitch=20):
    """Per-pixel z-buffered drawing; the first sub-mesh samples the texture at its glTF uv."""
    img = np.asarray(tex.convert("RGB"), dtype=float) / 255
    th, tw = img.shape[:2]
    allp = np.concatenate([p[0] for p in prims])
    c = (allp.min(0) + allp.max(0)) / 2
    r = np.linalg.norm(allp.max(0) - allp.min(0)) / 2 or 1
    ya, pa = math.radians(yaw), math.radians(pitch)
    m = np.array([[1, 0, 0], [0, math.cos(pa), -math.sin(pa)], [0, math.sin(pa), math.cos(pa)]]) @ \
        np.array([[math.cos(ya), 0, math.sin(ya)], [0, 1, 0], [-math.sin(ya), 0, math.cos(ya)]])
    out = np.full((size, size, 3), [0.27, 0.31, 0.37])
    zbuf = np.full((size, size), -np.inf)
    light = np.array([0.3, 0.6, 0.75]) / np.linalg.norm([0.3, 0.6, 0.75])
    ys, xs = np.mgrid[0:size, 0:size]
    for k, (pos, idx, col, uv) in enumerate(prims):
        v = (pos - c) @ m.T / r
        sx = (v[:, 0] * 0.45 + 0.5) * size
        sy = (0.5 - v[:, 1] * 0.45) * size
        for a, b, cc in idx:
            n = np.cross(v[b] - v[a], v[cc] - v[a])
            if np.linalg.norm(n) == 0 or n[2] <= 0:
                continue
            shade = 0.4 + 0.6 * max(0.0, float(np.dot(n / np.linalg.norm(n), light)))
            x0, x1 = int(max(0, min(sx[[a, b, cc]]))), int(min(size - 1, max(sx[[a, b, cc]]) + 1))
            y0, y1 = int(max(0, min(sy[[a, b, cc]]))), int(min(size - 1, max(sy[[a, b, cc]]) + 1))
            if x1 < x0 or y1 < y0:
                continue
            px, py = xs[y0:y1 + 1, x0:x1 + 1] + 0.5, ys[y0:y1 + 1, x0:x1 + 1] + 0.5
            d = (sy[b] - sy[cc]) * (sx[a] - sx[cc]) + (sx[cc] - sx[b]) * (sy[a] - sy[cc])
            if abs(d) < 1e-9:
                continue
            wa = ((sy[b] - sy[cc]) * (px - sx[cc]) + (sx[cc] - sx[b]) * (py - sy[cc])) / d
            wb = ((sy[cc] - sy[a]) * (px - sx[cc]) + (sx[a] - sx[cc]) * (py - sy[cc])) / d
            wc = 1 - wa - wb
            inside = (wa >= 0) & (wb >= 0) & (wc >= 0)
            z = wa * v[a, 2] + wb * v[b, 2] + wc * v[cc, 2]
            zb = zbuf[y0:y1 + 1, x0:x1 + 1]
            draw = inside & (z > zb)
            if not draw.any():
                continue
            if k == 0:
                u = wa * uv[a, 0] + wb * uv[b, 0] + wc * uv[cc, 0]
                t = wa * uv[a, 1] + wb * uv[b, 1] + wc * uv[cc, 1]
                tx = np.clip((u % 1.0) * tw, 0, tw - 1).astype(int)
                ty = np.clip((t % 1.0) * th, 0, th - 1).astype(int)
                colour = img[ty, tx] * shade
            else:
                colour = np.broadcast_to(np.array(col[:3]) * shade, px.shape + (3,))
            region = out[y0:y1 + 1, x0:x1 + 1]
            region[draw] = colour[draw]
            zb[draw] = z[draw]
    return Image.fromarray((np.clip(out, 0, 1) * 255).astype(np.uint8))


def main():
    if sys.argv[1] == "--textured":
        out, model, tex = sys.argv[2:5]
        views = [render_textured(read_glb(model), Image.open(tex), 384, yaw) for yaw in (35, 145, 215, 325)]
        sheet = Image.new("RGB", (384 * len(views), 384))
        for i, im in enumerate(views):
            sheet.paste(im, (384 * i, 0))
        sheet.save(out)
        return
    out, paths = sys.argv[1], sys.argv[2:]
    cols = min(len(paths), 7)
    rows = (len(paths) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * 160, rows * 160))
    for i, p in enumerate(paths):
        sheet.paste(render(read_glb(p), 160), ((i % cols) * 160, (i // cols) * 160))
    sheet.save(out)


if __name__ == "__main__":
    main()
