"""A small writer of binary glTF 2.0 (.glb): meshes of triangle primitives under named nodes.

Geometry is given per primitive as lists of positions, normals, optional texture coordinates
(glTF convention: v = 0 at the top of the image) and triangle indices. Each primitive gets its own
material, carrying only a base colour (the game dresses models with its own material files) and
whether the primitive is double-sided: the game culls the faces of single-sided primitives that
face away, so an open surface that is seen from both sides (a roof of two planes) must say so.
"""
import json
import math
import struct


class Prim:
    def __init__(self, color=(0.8, 0.8, 0.8, 1.0), name="", double_sided=False):
        self.pos, self.nrm, self.uv, self.idx = [], [], [], []
        self.color, self.name, self.double_sided = color, name, double_sided

    def vertex(self, p, n, uv=(0.0, 0.0)):
        self.pos.append(tuple(float(c) for c in p))
        length = math.sqrt(sum(c * c for c in n)) or 1.0
        self.nrm.append(tuple(float(c) / length for c in n))
        self.uv.append((float(uv[0]), float(uv[1])))
        return len(self.pos) - 1

    def tri(self, a, b, c):
        self.idx.extend((a, b, c))

    def quad(self, corners, normal, uvs=((0, 1), (1, 1), (1, 0), (0, 0))):
        """A flat quad; corners counter-clockwise seen from the side the normal points to."""
        i = [self.vertex(p, normal, t) for p, t in zip(corners, uvs)]
        self.tri(i[0], i[1], i[2])
        self.tri(i[0], i[2], i[3])

    def box(self, lo, hi, uv_rects=None):
        """An axis-aligned box; uv_rects maps a face name (+x, -x, +y, -y, +z, -z) to (u0, v0, u1, v1)."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        faces = {
            "+x": ([(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)], (1, 0, 0)),
            "-x": ([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], (-1, 0, 0)),
            "+y": ([(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)], (0, 1, 0)),
            "-y": ([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0)),
            "+z": ([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1)),
            "-z": ([(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)], (0, 0, -1)),
        }
        for name, (corners, n) in faces.items():
            u0, v0, u1, v1 = (uv_rects or {}).get(name, (0, 0, 1, 1))
            self.quad(corners, n, ((u0, v1), (u1, v1), (u1, v0), (u0, v0)))

    def cylinder(self, center, radius, half_len, axis="x", segments=24, uv_side=(0, 0, 1, 1), uv_cap=None,
                 caps=True, inward=False, cap_inner=0.0):
        """A cylinder along axis x, y or z; the side's u runs round it, the caps map as a disc.

        caps: True for both ends, False for none, or the ends wanted as a tuple of -1 and 1 (the
        negative and positive end along the axis). cap_inner > 0 leaves a hole of that radius in
        each cap (a ring), for caps whose middle is always hidden inside other geometry."""
        def place(a, r1, r2):
            cx, cy, cz = center
            if axis == "x":
                return (cx + a, cy + r1, cz + r2)
            if axis == "y":
                return (cx + r2, cy + a, cz + r1)
            return (cx + r1, cy + r2, cz + a)

        def dirn(a, r1, r2):
            return place(a, r1, r2)[0] - center[0], place(a, r1, r2)[1] - center[1], place(a, r1, r2)[2] - center[2]

        u0, v0, u1, v1 = uv_side
        s = -1.0 if inward else 1.0
        for k in range(segments):
            t0, t1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
            ring = []
            for t in (t0, t1):
                c, sn = math.cos(t), math.sin(t)
                ring.append((c, sn))
            (c0, s0), (c1, s1) = ring
            a = self.vertex(place(-half_len, radius * c0, radius * s0), [s * x for x in dirn(0, c0, s0)],
                            (u0 + (u1 - u0) * k / segments, v1))
            b = self.vertex(place(half_len, radius * c0, radius * s0), [s * x for x in dirn(0, c0, s0)],
                            (u0 + (u1 - u0) * k / segments, v0))
            c = self.vertex(place(half_len, radius * c1, radius * s1), [s * x for x in dirn(0, c1, s1)],
                            (u0 + (u1 - u0) * (k + 1) / segments, v0))
            d = self.vertex(place(-half_len, radius * c1, radius * s1), [s * x for x in dirn(0, c1, s1)],
                            (u0 + (u1 - u0) * (k + 1) / segments, v1))
            self._oriented(a, b, c, d, inward)
        if not caps:
            return
        cu0, cv0, cu1, cv1 = uv_cap or uv_side
        for sign in ((-1, 1) if caps is True else caps):
            n = dirn(sign, 0, 0)

            def circle(r):
                points = []
                for k in range(segments + 1):
                    t = 2 * math.pi * k / segments
                    c, sn = r / radius * math.cos(t), r / radius * math.sin(t)
                    points.append(self.vertex(place(sign * half_len, radius * c, radius * sn), n,
                                              (cu0 + (cu1 - cu0) * (0.5 + 0.5 * c), cv0 + (cv1 - cv0) * (0.5 - 0.5 * sn))))
                return points
            if cap_inner > 0:
                hole, rim = circle(cap_inner), circle(radius)
                for k in range(segments):
                    self._facing(hole[k], rim[k], rim[k + 1], n)
                    self._facing(hole[k], rim[k + 1], hole[k + 1], n)
            else:
                mid = self.vertex(place(sign * half_len, 0, 0), n, ((cu0 + cu1) / 2, (cv0 + cv1) / 2))
                rim = circle(radius)
                for k in range(segments):
                    self._facing(mid, rim[k], rim[k + 1], n)

    def _oriented(self, a, b, c, d, inward):
        self._facing(a, b, c, self.nrm[a])
        self._facing(a, c, d, self.nrm[a])

    def _facing(self, a, b, c, n):
        """Adds triangle a b c, wound so that it faces along n."""
        pa, pb, pc = self.pos[a], self.pos[b], self.pos[c]
        e1 = [pb[i] - pa[i] for i in range(3)]
        e2 = [pc[i] - pa[i] for i in range(3)]
        cross = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        if sum(cross[i] * n[i] for i in range(3)) >= 0:
            self.tri(a, b, c)
        else:
            self.tri(a, c, b)

    def sphere(self, center, radius, rings=8, segments=12, squash=(1, 1, 1)):
        cx, cy, cz = center
        grid = []
        for r in range(rings + 1):
            phi = math.pi * r / rings
            row = []
            for s in range(segments + 1):
                th = 2 * math.pi * s / segments
                d = (math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th))
                p = (cx + radius * squash[0] * d[0], cy + radius * squash[1] * d[1], cz + radius * squash[2] * d[2])
                row.append(self.vertex(p, d, (s / segments, r / rings)))
            grid.append(row)
        for r in range(rings):
            for s in range(segments):
                a, b, c, d = grid[r][s], grid[r][s + 1], grid[r + 1][s + 1], grid[r + 1][s]
                n = self.nrm[a] if r > 0 else self.nrm[d]
                self._facing(a, b, c, n)
                self._facing(a, c, d, n)

    def cone(self, base_center, radius, height, segments=16, uv=(0, 0, 1, 1)):
        bx, by, bz = base_center
        tip = (bx, by + height, bz)
        slope = radius / height
        for k in range(segments):
            t0, t1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
            p0 = (bx + radius * math.cos(t0), by, bz + radius * math.sin(t0))
            p1 = (bx + radius * math.cos(t1), by, bz + radius * math.sin(t1))
            tm = (t0 + t1) / 2
            n = (math.cos(tm), slope, math.sin(tm))
            a = self.vertex(p0, (math.cos(t0), slope, math.sin(t0)), (uv[0] + (uv[2] - uv[0]) * k / segments, uv[3]))
            b = self.vertex(p1, (math.cos(t1), slope, math.sin(t1)), (uv[0] + (uv[2] - uv[0]) * (k + 1) / segments, uv[3]))
            c = self.vertex(tip, n, ((uv[0] + uv[2]) / 2, uv[1]))
            self._facing(a, b, c, n)
            m = self.vertex((bx, by, bz), (0, -1, 0), (0.5, 0.5))
            a2 = self.vertex(p0, (0, -1, 0), (0.5, 0.5))
            b2 = self.vertex(p1, (0, -1, 0), (0.5, 0.5))
            self._facing(m, a2, b2, (0, -1, 0))


def write_glb(path, nodes):
    """nodes: list of (node name, [Prim, ...], translation or None)."""
    blob = bytearray()
    views, accessors, meshes, materials, gl_nodes = [], [], [], [], []

    def add_view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    for node_name, prims, translation in nodes:
        gl_prims = []
        for prim in prims:
            if not prim.idx:
                continue
            n = len(prim.pos)
            pos = struct.pack(f"<{3 * n}f", *[c for p in prim.pos for c in p])
            nrm = struct.pack(f"<{3 * n}f", *[c for p in prim.nrm for c in p])
            uv = struct.pack(f"<{2 * n}f", *[c for p in prim.uv for c in p])
            idx = struct.pack(f"<{len(prim.idx)}I", *prim.idx)
            lo = [min(p[i] for p in prim.pos) for i in range(3)]
            hi = [max(p[i] for p in prim.pos) for i in range(3)]
            base = len(accessors)
            accessors.append({"bufferView": add_view(pos, 34962), "componentType": 5126, "count": n, "type": "VEC3",
                              "min": lo, "max": hi})
            accessors.append({"bufferView": add_view(nrm, 34962), "componentType": 5126, "count": n, "type": "VEC3"})
            accessors.append({"bufferView": add_view(uv, 34962), "componentType": 5126, "count": n, "type": "VEC2"})
            accessors.append({"bufferView": add_view(idx, 34963), "componentType": 5125, "count": len(prim.idx),
                              "type": "SCALAR"})
            material = {"name": prim.name or f"{node_name}_{len(gl_prims)}",
                        "pbrMetallicRoughness": {"baseColorFactor": list(prim.color), "metallicFactor": 0.0,
                                                 "roughnessFactor": 0.8}}
            if prim.double_sided:
                material["doubleSided"] = True
            materials.append(material)
            gl_prims.append({"attributes": {"POSITION": base, "NORMAL": base + 1, "TEXCOORD_0": base + 2},
                             "indices": base + 3, "material": len(materials) - 1, "mode": 4})
        meshes.append({"name": node_name, "primitives": gl_prims})
        node = {"name": node_name, "mesh": len(meshes) - 1}
        if translation:
            node["translation"] = list(translation)
        gl_nodes.append(node)

    doc = {"asset": {"version": "2.0", "generator": "Letter Lanes content tools"},
           "scene": 0, "scenes": [{"nodes": list(range(len(gl_nodes)))}], "nodes": gl_nodes, "meshes": meshes,
           "materials": materials, "accessors": accessors, "bufferViews": views,
           "buffers": [{"byteLength": len(blob)}]}
    js = json.dumps(doc, separators=(",", ":")).encode()
    js += b" " * ((4 - len(js) % 4) % 4)
    while len(blob) % 4:
        blob.append(0)
    total = 12 + 8 + len(js) + 8 + len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, total))
        f.write(struct.pack("<I4s", len(js), b"JSON") + js)
        f.write(struct.pack("<I4s", len(blob), b"BIN\x00") + bytes(blob))
