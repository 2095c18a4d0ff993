#!/usr/bin/env python3
"""Draws .glb models into a PNG contact sheet (painter's algorithm, flat light) for checking by eye.

usage: preview.py out.png model.glb [model.glb ...]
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
            prims.append((acc(p["attributes"]["POSITION"]) + t, acc(p["indices"]).reshape(-1, 3), col))
    return prims


def render(prims, size=256, yaw=25, pitch=15):
    allp = np.concatenate([p for p, _, _ in prims])
    c = (allp.min(0) + allp.max(0)) / 2
    r = np.linalg.norm(allp.max(0) - allp.min(0)) / 2 or 1
    ya, pa = math.radians(yaw), math.radians(pitch)
    rot_y = np.array([[math.cos(ya), 0, math.sin(ya)], [0, 1, 0], [-math.sin(ya), 0, math.cos(ya)]])
    rot_x = np.array([[1, 0, 0], [0, math.cos(pa), -math.sin(pa)], [0, math.sin(pa), math.cos(pa)]])
    m = rot_x @ rot_y
    light = np.array([0.3, 0.6, 0.75])
    light /= np.linalg.norm(light)
    polys = []
    for pos, idx, col in prims:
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


def main():
    out, paths = sys.argv[1], sys.argv[2:]
    cols = min(len(paths), 7)
    rows = (len(paths) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * 160, rows * 160))
    for i, p in enumerate(paths):
        sheet.paste(render(read_glb(p), 160), ((i % cols) * 160, (i // cols) * 160))
    sheet.save(out)


if __name__ == "__main__":
    main()
