#!/usr/bin/env python3
"""3D models as binary glTF 2.0 (Y up, metres, front towards +Z).

- FBXs/Letter/letter01_<a..z>: the capital letter of Andika Bold, extruded. The outline of each
  glyph is flattened, triangulated (earcut, holes bridged) for the front and back faces, and walled
  round its edges. Cap height 0.24, depth 0.06, centred on x and z, baseline just below y = 0.
- FBXs/Bus/bus_a (body: sub-mesh 0 the painted body that wears the skin texture, 1 the dark trim,
  2 the lamps, 3 the window glass), FBXs/Bus/bus_a_wheel (one wheel, axle along x) and
  FBXs/Bus/bus_a_handle (the steering wheel, facing +z).
- FBXs/Road/road_drum: the turning road drum, axis along x, radius 3.2 (sub-mesh 0 road, 1 kerbs),
  and FBXs/Road/road_verge, the grass verges either side of it on the same axis (one sub-mesh). The
  verges are a file of their own so that they can wear their own texture (the snowy one at Christmas).
  Together they fill a solid cylinder of radius 3.168 (the verges' 3.17 times cos(pi / 96)) over
  |x| <= 3.76, with the kerbs' ends closing the seams down to 3.1: the gameplay scene's
  CylinderOccluder (radius 3.16) stands on that.
- FBXs/Scenery/*: trees, pines, a house (house_walls and house_roof, separate for the same reason;
  both share the house's origin), a cloud, a rock, a hill; FBXs/Garage/stage.
"""
import math
import pathlib
import sys

import mapbox_earcut
import numpy as np
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from gltf import Prim, write_glb  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "FBXs"
LETTER_FONT = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
CAP_HEIGHT = 0.24
DEPTH = 0.06
BASELINE = -0.02
CURVE_STEPS = 6


class FlattenPen(BasePen):
    """Collects glyph contours as closed polygons, curves cut into straight pieces."""

    def __init__(self, glyphset):
        super().__init__(glyphset)
        self.contours, self.cur = [], []

    def _moveTo(self, p):
        self.cur = [p]

    def _lineTo(self, p):
        self.cur.append(p)

    def _qCurveToOne(self, p1, p2):
        p0 = self.cur[-1]
        for i in range(1, CURVE_STEPS + 1):
            t = i / CURVE_STEPS
            self.cur.append(((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
                             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]))

    def _curveToOne(self, p1, p2, p3):
        p0 = self.cur[-1]
        for i in range(1, CURVE_STEPS + 1):
            t = i / CURVE_STEPS
            a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
            self.cur.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))

    def _closePath(self):
        pts = self.cur
        if len(pts) > 1 and pts[0] == pts[-1]:
            pts = pts[:-1]
        # drop repeated points, which would make zero-length walls
        clean = [p for i, p in enumerate(pts) if p != pts[i - 1]]
        if len(clean) >= 3:
            self.contours.append(clean)
        self.cur = []

    _endPath = _closePath


def area(poly):
    return 0.5 * sum(poly[i - 1][0] * p[1] - p[0] * poly[i - 1][1] for i, p in enumerate(poly))


def inside(pt, poly):
    x, y = pt
    hit = False
    for i, (x1, y1) in enumerate(poly):
        x0, y0 = poly[i - 1]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def letter_prim(font, glyphset, ch):
    name = font.getBestCmap()[ord(ch)]
    pen = FlattenPen(glyphset)
    glyphset[name].draw(pen)
    contours = pen.contours
    cap = font["OS/2"].sCapHeight
    s = CAP_HEIGHT / cap
    xs = [p[0] for c in contours for p in c]
    cx = (min(xs) + max(xs)) / 2
    contours = [[((x - cx) * s, y * s + BASELINE) for x, y in c] for c in contours]
    # TrueType draws outer contours clockwise and holes counter-clockwise. Some capitals are made of
    # overlapping strokes; each stroke is its own solid, and the overlaps stay hidden inside.
    outers = [i for i, c in enumerate(contours) if area(c) < 0]
    groups = {i: [] for i in outers}
    for i, c in enumerate(contours):
        if area(c) > 0:
            owner = max(outers, key=lambda o: (sum(inside(p, contours[o]) for p in c), -abs(area(contours[o]))))
            groups[owner].append(i)

    prim = Prim(color=(1.0, 0.45, 0.1, 1.0), name=f"letter_{ch.lower()}")
    lo_x, hi_x = min(p[0] for c in contours for p in c), max(p[0] for c in contours for p in c)
    lo_y, hi_y = min(p[1] for c in contours for p in c), max(p[1] for c in contours for p in c)

    def face_uv(p):
        return ((p[0] - lo_x) / (hi_x - lo_x), 1 - (p[1] - lo_y) / (hi_y - lo_y))

    z = DEPTH / 2
    for outer, holes in groups.items():
        rings = [contours[outer]] + [contours[h] for h in holes]
        flat = np.array([p for r in rings for p in r], dtype=np.float64)
        ends = np.cumsum([len(r) for r in rings]).astype(np.uint32)
        tris = mapbox_earcut.triangulate_float64(flat, ends).reshape(-1, 3)
        for sign in (1, -1):
            n = (0, 0, sign)
            ids = [prim.vertex((p[0], p[1], sign * z), n, face_uv(p)) for p in flat]
            for a, b, c in tris:
                prim._facing(ids[a], ids[b], ids[c], n)
        for ring_index, ring in enumerate(rings):
            ccw = area(ring) > 0
            away = ccw if ring_index == 0 else not ccw  # walls face away from the solid
            perimeter = 0.0
            for i, p1 in enumerate(ring):
                p0 = ring[i - 1]
                dx, dy = p1[0] - p0[0], p1[1] - p0[1]
                n = (dy, -dx, 0) if away else (-dy, dx, 0)
                length = math.hypot(dx, dy)
                u0, u1 = perimeter, perimeter + length
                perimeter = u1
                corners = [(p0[0], p0[1], z), (p1[0], p1[1], z), (p1[0], p1[1], -z), (p0[0], p0[1], -z)]
                ids = [prim.vertex(c, n, uv) for c, uv in zip(corners, [(u0 * 4, 0), (u1 * 4, 0), (u1 * 4, 1), (u0 * 4, 1)])]
                prim._facing(ids[0], ids[1], ids[2], n)
                prim._facing(ids[0], ids[2], ids[3], n)
    return prim


def letters():
    font = TTFont(LETTER_FONT)
    glyphset = font.getGlyphSet()
    out = OUT / "Letter"
    out.mkdir(parents=True, exist_ok=True)
    for code in range(ord("a"), ord("z") + 1):
        ch = chr(code)
        write_glb(out / f"letter01_{ch}.glb", [(f"letter01_{ch}", [letter_prim(font, glyphset, ch.upper())], None)])


# Bus skin layout (glTF uv, v = 0 at the top of the texture), matching textures.py:
#   left side  u 0.00-0.50, v 0.00-0.50     right side u 0.50-1.00, v 0.00-0.50
#   front      u 0.00-0.25, v 0.50-1.00     back       u 0.25-0.50, v 0.50-1.00
#   roof       u 0.50-1.00, v 0.50-1.00
BUS_UV = {"-x": (0.0, 0.0, 0.5, 0.5), "+x": (0.5, 0.0, 1.0, 0.5), "+z": (0.0, 0.5, 0.25, 1.0),
          "-z": (0.25, 0.5, 0.5, 1.0), "+y": (0.5, 0.5, 1.0, 1.0), "-y": (0.5, 0.5, 0.52, 0.52)}
BUS_LEN, BUS_WID, BUS_HGT, BUS_LIFT = 0.40, 0.19, 0.17, 0.045
WHEEL_R, WHEEL_W = 0.045, 0.035
# Where the wheels sit on the bus (centre of each wheel, bus origin on the ground under its middle).
WHEEL_POSITIONS = {
    "frontLeftWheel": (-(BUS_WID / 2 + WHEEL_W / 2 - 0.012), WHEEL_R, BUS_LEN / 2 - 0.085),
    "frontRightWheel": (BUS_WID / 2 + WHEEL_W / 2 - 0.012, WHEEL_R, BUS_LEN / 2 - 0.085),
    "rearLeftWheel": (-(BUS_WID / 2 + WHEEL_W / 2 - 0.012), WHEEL_R, -BUS_LEN / 2 + 0.085),
    "rearRightWheel": (BUS_WID / 2 + WHEEL_W / 2 - 0.012, WHEEL_R, -BUS_LEN / 2 + 0.085),
}


def bus():
    body = Prim((1, 1, 1, 1), "bus_a_body")
    x, z = BUS_WID / 2, BUS_LEN / 2
    y0, y1 = BUS_LIFT, BUS_LIFT + BUS_HGT
    # Left side faces -x; its uv runs from the back (left of the texture) to the front.
    uv = dict(BUS_UV)
    body.box((-x, y0, -z), (x, y1, z), uv)
    trim = Prim((0.18, 0.18, 0.2, 1), "bus_a_trim")
    trim.box((-x - 0.004, y0 - 0.012, z - 0.01), (x + 0.004, y0 + 0.02, z + 0.012))   # front bumper
    trim.box((-x - 0.004, y0 - 0.012, -z - 0.012), (x + 0.004, y0 + 0.02, -z + 0.01))  # back bumper
    trim.box((-x + 0.01, y0 - 0.02, -z + 0.02), (x - 0.01, y0, z - 0.02))             # floor pan
    trim.box((-x + 0.02, y1, -z + 0.06), (x - 0.02, y1 + 0.012, -z + 0.16))           # roof box
    lamps = Prim((1.0, 0.92, 0.45, 1), "bus_a_lamps")
    for sx in (-1, 1):
        lamps.cylinder((sx * (x - 0.03), y0 + 0.045, z + 0.002), 0.017, 0.004, axis="z", segments=16)
        lamps.box((sx * (x - 0.03) - 0.012, y0 + 0.03, -z - 0.004), (sx * (x - 0.03) + 0.012, y0 + 0.05, -z))
    glass = Prim((0.55, 0.8, 0.95, 1), "bus_a_glass")
    glass.box((-x + 0.012, y0 + 0.085, z - 0.0005), (x - 0.012, y1 - 0.015, z + 0.0015))  # windscreen
    write_glb(OUT / "Bus" / "bus_a.glb", [("bus_a", [body, trim, lamps, glass], None)])

    wheel = Prim((1, 1, 1, 1), "bus_a_wheel")
    # Wheel texture: left half the hub seen side-on, right half the tread strip.
    wheel.cylinder((0, 0, 0), WHEEL_R, WHEEL_W / 2, axis="x", segments=24, uv_side=(0.5, 0.0, 1.0, 1.0),
                   uv_cap=(0.0, 0.0, 0.5, 1.0))
    write_glb(OUT / "Bus" / "bus_a_wheel.glb", [("bus_a_wheel", [wheel], None)])
    # The whole bus in one file, wheels in place, for scenes that do not turn the wheels themselves
    # (sub-meshes: body, trim, lamps, glass, then the four wheels).
    nodes = [("bus_a", [body, trim, lamps, glass], None)]
    for name, pos in WHEEL_POSITIONS.items():
        nodes.append((name, [wheel], pos))
    write_glb(OUT / "Bus" / "bus_a_complete.glb", nodes)

    handle = Prim((0.15, 0.15, 0.18, 1), "bus_a_handle")
    ring_r, tube = 0.1, 0.012
    seg, sides = 32, 8
    grid = []
    for i in range(seg + 1):
        a = 2 * math.pi * i / seg
        row = []
        for j in range(sides + 1):
            b = 2 * math.pi * j / sides
            n = (math.cos(a) * math.cos(b), math.sin(a) * math.cos(b), math.sin(b))
            p = ((ring_r + tube * math.cos(b)) * math.cos(a), (ring_r + tube * math.cos(b)) * math.sin(a), tube * math.sin(b))
            row.append(handle.vertex(p, n, (i / seg, j / sides)))
        grid.append(row)
    for i in range(seg):
        for j in range(sides):
            a, b, c, d = grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]
            handle._facing(a, b, c, handle.nrm[a])
            handle._facing(a, c, d, handle.nrm[a])
    hub = Prim((0.95, 0.3, 0.2, 1), "bus_a_handle_hub")
    hub.cylinder((0, 0, 0.004), 0.03, 0.01, axis="z", segments=20)
    for ang in (90, 210, 330):
        a = math.radians(ang)
        cx, cy = math.cos(a) * ring_r / 2, math.sin(a) * ring_r / 2
        # a spoke: a thin box turned towards the rim, built from its four corners
        dx, dy = math.cos(a), math.sin(a)
        px, py = -dy * 0.007, dx * 0.007
        half = ring_r / 2
        pts = [(cx - dx * half + px, cy - dy * half + py), (cx + dx * half + px, cy + dy * half + py),
               (cx + dx * half - px, cy + dy * half - py), (cx - dx * half - px, cy - dy * half - py)]
        for zz, nz in ((0.006, 1), (-0.006, -1)):
            ids = [handle.vertex((p[0], p[1], zz), (0, 0, nz)) for p in pts]
            handle._facing(ids[0], ids[1], ids[2], (0, 0, nz))
            handle._facing(ids[0], ids[2], ids[3], (0, 0, nz))
    write_glb(OUT / "Bus" / "bus_a_handle.glb", [("bus_a_handle", [handle, hub], None)])


DRUM_R = 3.2
ROAD_HALF = 0.7


def road():
    seg = 96
    road_p = Prim((0.35, 0.35, 0.38, 1), "road")
    # The road texture repeats 24 times round the drum (u across the road, v along it).
    road_p.cylinder((0, 0, 0), DRUM_R, ROAD_HALF, axis="x", segments=seg, uv_side=(0, 0, 24, 1), caps=False)
    _swap_uv(road_p)
    # What is always hidden is left out: the verges' inner ends (behind the kerbs) and the middle of
    # the kerbs' ends (inside the drum), whole discs that would otherwise be drawn every frame.
    verge = Prim((0.35, 0.7, 0.3, 1), "verge")
    for sx in (-1, 1):
        verge.cylinder((sx * (ROAD_HALF + 0.06 + 1.5), 0, 0), DRUM_R - 0.03, 1.5, axis="x", segments=seg,
                       uv_side=(0, 0, 48, 3), caps=(sx,), uv_cap=(0, 0, 6, 6))
    kerb = Prim((0.9, 0.9, 0.9, 1), "kerb")
    for sx in (-1, 1):
        kerb.cylinder((sx * (ROAD_HALF + 0.03), 0, 0), DRUM_R + 0.015, 0.03, axis="x", segments=seg,
                      uv_side=(0, 0, 48, 1), caps=True, uv_cap=(0, 0, 1, 1), cap_inner=DRUM_R - 0.1)
    write_glb(OUT / "Road" / "road_drum.glb", [("road_drum", [road_p, kerb], None)])
    write_glb(OUT / "Road" / "road_verge.glb", [("road_verge", [verge], None)])


def _swap_uv(prim):
    prim.uv = [(v, u) for u, v in prim.uv]


def scenery():
    out = OUT / "Scenery"
    out.mkdir(parents=True, exist_ok=True)
    leaves = Prim((0.3, 0.7, 0.3, 1), "tree_leaves")
    leaves.sphere((0, 0.42, 0), 0.2, squash=(1, 1.1, 1))
    leaves.sphere((0.12, 0.33, 0.05), 0.13)
    leaves.sphere((-0.1, 0.35, -0.04), 0.14)
    trunk = Prim((0.5, 0.33, 0.2, 1), "tree_trunk")
    trunk.cylinder((0, 0.13, 0), 0.04, 0.13, axis="y", segments=10)
    write_glb(out / "tree.glb", [("tree", [leaves, trunk], None)])

    pine = Prim((0.15, 0.5, 0.3, 1), "pine_needles")
    for i, (r, h, y) in enumerate(((0.22, 0.3, 0.12), (0.17, 0.26, 0.3), (0.11, 0.22, 0.46))):
        pine.cone((0, y, 0), r, h, segments=14, uv=(0, 0, 1, 1))
    ptrunk = Prim((0.45, 0.3, 0.2, 1), "pine_trunk")
    ptrunk.cylinder((0, 0.07, 0), 0.035, 0.07, axis="y", segments=8)
    write_glb(out / "pine.glb", [("pine", [pine, ptrunk], None)])

    walls = Prim((0.98, 0.9, 0.75, 1), "house_walls")
    walls.box((-0.25, 0, -0.2), (0.25, 0.3, 0.2), {"+z": (0, 0, 0.5, 1), "-z": (0, 0, 0.5, 1),
                                                    "+x": (0.5, 0, 1, 1), "-x": (0.5, 0, 1, 1)})
    # Two planes, seen from below too where the drum tilts a house towards the camera.
    roof = Prim((0.85, 0.3, 0.25, 1), "house_roof", double_sided=True)
    for sz in (-1, 1):
        n = (0, 0.8, sz * 0.6)
        corners = [(-0.29, 0.3, sz * 0.24), (0.29, 0.3, sz * 0.24), (0.29, 0.48, 0), (-0.29, 0.48, 0)]
        ids = [roof.vertex(c, n, uv) for c, uv in zip(corners, [(0, 1), (1, 1), (1, 0), (0, 0)])]
        roof._facing(ids[0], ids[1], ids[2], n)
        roof._facing(ids[0], ids[2], ids[3], n)
    for sx in (-1, 1):
        n = (sx, 0, 0)
        ids = [walls.vertex(c, n, uv) for c, uv in zip([(sx * 0.25, 0.3, -0.2), (sx * 0.25, 0.3, 0.2), (sx * 0.25, 0.46, 0)],
                                                       [(0.5, 0), (1, 0), (0.75, 0)])]
        walls._facing(ids[0], ids[1], ids[2], n)
    write_glb(out / "house_walls.glb", [("house_walls", [walls], None)])
    write_glb(out / "house_roof.glb", [("house_roof", [roof], None)])

    cloud = Prim((1, 1, 1, 1), "cloud")
    for c, r in (((0, 0, 0), 0.3), ((0.3, -0.05, 0), 0.22), ((-0.3, -0.06, 0), 0.2), ((0.12, 0.14, 0), 0.2)):
        cloud.sphere(c, r, squash=(1, 0.75, 0.8))
    write_glb(out / "cloud.glb", [("cloud", [cloud], None)])

    rock = Prim((0.6, 0.6, 0.62, 1), "rock")
    rock.sphere((0, 0.05, 0), 0.1, rings=5, segments=7, squash=(1.2, 0.7, 1))
    write_glb(out / "rock.glb", [("rock", [rock], None)])

    hill = Prim((0.4, 0.72, 0.35, 1), "hill")
    hill.sphere((0, 0, 0), 1.0, rings=10, segments=20, squash=(1.6, 0.6, 1.0))
    write_glb(out / "hill.glb", [("hill", [hill], None)])

    stage = Prim((0.9, 0.9, 0.95, 1), "garage_stage")
    stage.cylinder((0, -0.02, 0), 0.45, 0.02, axis="y", segments=48, uv_side=(0, 0, 8, 1), uv_cap=(0, 0, 1, 1))
    rim = Prim((0.95, 0.6, 0.15, 1), "garage_stage_rim")
    rim.cylinder((0, -0.03, 0), 0.47, 0.018, axis="y", segments=48)
    (OUT / "Garage").mkdir(parents=True, exist_ok=True)
    write_glb(OUT / "Garage" / "stage.glb", [("stage", [stage, rim], None)])


GROUPS = {"letters": letters, "bus": bus, "road": road, "scenery": scenery}


def main(argv):
    """Writes every group of models, or only the groups named (letters, bus, road, scenery)."""
    unknown = [a for a in argv if a not in GROUPS]
    if unknown:
        sys.exit(f"models.py: unknown group {', '.join(unknown)} (groups: {', '.join(GROUPS)})")
    for sub in ("Letter", "Bus", "Road", "Scenery", "Garage"):
        (OUT / sub).mkdir(parents=True, exist_ok=True)
    for name, make in GROUPS.items():
        if not argv or name in argv:
            make()
    print(f"wrote models under {OUT}")


if __name__ == "__main__":
    main(sys.argv[1:])
