"""Triangle meshes with per-vertex texture coordinates and normals, written as OBJ text.

Texture coordinates are kept as (u, t): t counts from the top row of the picture. The
OBJ file stores the usual (u, 1 - t), and the engine's readers turn it back
(v := 1 - v) so that row 0 of the image lies at t = 0."""
import math

import numpy as np


class Part:
    """One named object: arrays of triangle corners."""

    def __init__(self, name):
        self.name = name
        self.pos = []   # [n, 3, 3]
        self.uv = []    # [n, 3, 2]
        self.nrm = []   # [n, 3, 3]

    def add(self, pos, uv, nrm):
        self.pos.append(np.asarray(pos, np.float64).reshape(-1, 3, 3))
        self.uv.append(np.asarray(uv, np.float64).reshape(-1, 3, 2))
        self.nrm.append(np.asarray(nrm, np.float64).reshape(-1, 3, 3))
        return self

    def extend(self, other):
        self.pos += other.pos
        self.uv += other.uv
        self.nrm += other.nrm
        return self

    def arrays(self):
        if not self.pos:
            return np.zeros((0, 3, 3)), np.zeros((0, 3, 2)), np.zeros((0, 3, 3))
        return np.concatenate(self.pos), np.concatenate(self.uv), np.concatenate(self.nrm)

    def transformed(self, fn_pos, fn_nrm, name=None):
        p, uv, n = self.arrays()
        out = Part(name or self.name)
        out.add(fn_pos(p), uv, fn_nrm(n))
        return out.fix_winding()

    def fix_winding(self):
        """Every triangle counter-clockwise seen from the side its normals point to."""
        p, uv, n = self.arrays()
        face = np.cross(p[:, 1] - p[:, 0], p[:, 2] - p[:, 0])
        flip = np.einsum("ij,ij->i", face, n.sum(axis=1)) < 0
        p[flip] = p[flip][:, [0, 2, 1]]
        uv[flip] = uv[flip][:, [0, 2, 1]]
        n[flip] = n[flip][:, [0, 2, 1]]
        self.pos, self.uv, self.nrm = [p], [uv], [n]
        return self

    def triangle_count(self):
        return sum(len(a) for a in self.pos)


def _normalize(v):
    n = np.linalg.norm(v, axis=-1, keepdims=True)
    return v / np.where(n > 1e-12, n, 1.0)


def grid_surface(fn, nu, nv, rect, closed_u=True, orient_centre=None):
    """A parametric surface fn(s, t) -> [..., 3] over s, t in [0, 1], nu x nv quads.

    rect = (u0, t0, u1, t1) is the atlas rectangle: s runs along u, t along the
    picture's rows. Normals come from the parametric derivatives (sampled slightly
    inside the square so poles get a direction); they point away from orient_centre
    (default: the surface's centroid)."""
    s = np.linspace(0, 1, nu + 1)
    t = np.linspace(0, 1, nv + 1) if np.isscalar(nv) else np.asarray(nv, np.float64)
    nv = len(t) - 1
    S, T = np.meshgrid(s, t, indexing="ij")
    P = fn(S, T)
    e = 1e-4
    Tc = np.clip(T, e * 2, 1 - e * 2)
    ds = fn(S + e, Tc) - fn(S - e, Tc)
    dt = fn(S, Tc + e) - fn(S, Tc - e)
    N = _normalize(np.cross(ds, dt))
    centre = np.asarray(orient_centre if orient_centre is not None else P.reshape(-1, 3).mean(axis=0))
    if np.sum(np.einsum("...k,...k->...", N, P - centre)) < 0:
        N = -N
    u0, t0, u1, t1 = rect
    UV = np.stack([u0 + (u1 - u0) * S, t0 + (t1 - t0) * T], -1)
    tris_p, tris_uv, tris_n = [], [], []
    for quad in ((0, 0), (1, 0), (1, 1)), ((0, 0), (1, 1), (0, 1)):
        idx = [(slice(a, nu + a), slice(b, nv + b)) for a, b in quad]
        tris_p.append(np.stack([P[i] for i in idx], axis=2))
        tris_uv.append(np.stack([UV[i] for i in idx], axis=2))
        tris_n.append(np.stack([N[i] for i in idx], axis=2))
    p = np.concatenate([a.reshape(-1, 3, 3) for a in tris_p])
    uv = np.concatenate([a.reshape(-1, 3, 2) for a in tris_uv])
    n = np.concatenate([a.reshape(-1, 3, 3) for a in tris_n])
    # Drop triangles without area (at poles).
    area = np.linalg.norm(np.cross(p[:, 1] - p[:, 0], p[:, 2] - p[:, 0]), axis=-1)
    keep = area > 1e-10
    part = Part("")
    part.add(p[keep], uv[keep], n[keep])
    return part.fix_winding()


def squircle(theta, power):
    """Point of a superellipse |x|^p + |z|^p = 1 at angle theta (power 2: circle)."""
    c, s = np.cos(theta), np.sin(theta)
    k = 2.0 / power
    return np.sign(c) * np.abs(c) ** k, np.sign(s) * np.abs(s) ** k


def lathe(profile, rect, nu=24, rx=1.0, rz=1.0, power=2.0, centre=(0, 0, 0), phase=0.0):
    """Surface of revolution about y: profile is a list of (radius, y) from bottom to top.

    s = 0.5 faces +z (the front); t = 0 is the top of the profile (the picture's top row)."""
    prof = np.asarray(profile, np.float64)
    L = np.concatenate([[0], np.cumsum(np.hypot(np.diff(prof[:, 0]), np.diff(prof[:, 1])))])
    L = L / L[-1]
    cx, cy, cz = centre

    def fn(S, T):
        along = 1.0 - T
        r = np.interp(along, L, prof[:, 0])
        y = np.interp(along, L, prof[:, 1])
        theta = 2 * np.pi * S - np.pi / 2 + phase
        qx, qz = squircle(theta, power)
        # theta = pi/2 at s = 0.5 -> +z.
        return np.stack([cx - rx * r * qx, cy + y, cz + rz * r * qz], -1)

    return grid_surface(fn, nu, np.sort(1.0 - L), rect, orient_centre=(cx, cy + prof[:, 1].mean(), cz))


def rounded_profile(r, y0, y1, bevel, steps=4, bottom=True, top=True):
    """Profile of a cylinder of radius r from y0 to y1 with rounded rims of the given size."""
    pts = []
    if bottom:
        pts.append((0.0, y0))
        for i in range(steps + 1):
            a = -math.pi / 2 + (math.pi / 2) * i / steps
            pts.append((r - bevel + bevel * math.cos(a), y0 + bevel + bevel * math.sin(a)))
    else:
        pts.append((r, y0))
    if top:
        for i in range(steps + 1):
            a = (math.pi / 2) * i / steps
            pts.append((r - bevel + bevel * math.cos(a), y1 - bevel + bevel * math.sin(a)))
        pts.append((0.0, y1))
    else:
        pts.append((r, y1))
    # Drop repeated points.
    out = [pts[0]]
    for p in pts[1:]:
        if abs(p[0] - out[-1][0]) + abs(p[1] - out[-1][1]) > 1e-9:
            out.append(p)
    return out


def sphere(centre, radius, rect, nu=24, nv=12, scale=(1, 1, 1)):
    cx, cy, cz = centre
    sx, sy, sz = scale

    def fn(S, T):
        lon = 2 * np.pi * S - np.pi
        lat = np.pi / 2 - np.pi * T
        return np.stack([cx + sx * radius * np.cos(lat) * np.sin(lon), cy + sy * radius * np.sin(lat),
                         cz + sz * radius * np.cos(lat) * np.cos(lon)], -1)

    return grid_surface(fn, nu, nv, rect, orient_centre=centre)


def box(lo, hi, rects):
    """Axis-aligned box; rects maps face names (+x, -x, +y, -y, +z, -z) to atlas rectangles
    (a missing face is not made). Each face's picture is upright when seen from outside."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    faces = {
        "+z": ((x0, y1, z1), (x1, y1, z1), (x1, y0, z1), (x0, y0, z1), (0, 0, 1)),
        "-z": ((x1, y1, z0), (x0, y1, z0), (x0, y0, z0), (x1, y0, z0), (0, 0, -1)),
        "+x": ((x1, y1, z1), (x1, y1, z0), (x1, y0, z0), (x1, y0, z1), (1, 0, 0)),
        "-x": ((x0, y1, z0), (x0, y1, z1), (x0, y0, z1), (x0, y0, z0), (-1, 0, 0)),
        "+y": ((x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1), (0, 1, 0)),
        "-y": ((x0, y0, z1), (x1, y0, z1), (x1, y0, z0), (x0, y0, z0), (0, -1, 0)),
    }
    part = Part("")
    for key, rect in rects.items():
        a, b, c, d, n = faces[key]
        u0, t0, u1, t1 = rect
        uva, uvb, uvc, uvd = (u0, t0), (u1, t0), (u1, t1), (u0, t1)
        part.add([a, b, c, a, c, d], [uva, uvb, uvc, uva, uvc, uvd], [n] * 6)
    return part.fix_winding()


def quad(a, b, c, d, rect, normal=None):
    """A flat quad a-b-c-d (a top left, b top right, c bottom right, d bottom left of the picture)."""
    a, b, c, d = (np.asarray(x, np.float64) for x in (a, b, c, d))
    n = normal if normal is not None else _normalize(np.cross(b - a, d - a))
    u0, t0, u1, t1 = rect
    part = Part("")
    part.add([a, b, c, a, c, d], [(u0, t0), (u1, t0), (u1, t1), (u0, t0), (u1, t1), (u0, t1)], [n] * 6)
    return part.fix_winding()


def merge(name, parts):
    out = Part(name)
    for p in parts:
        out.extend(p)
    p, uv, n = out.arrays()
    out.pos, out.uv, out.nrm = [p], [uv], [n]
    return out


def fmt(x):
    s = "%.5f" % x
    if s.startswith("-") and float(s) == 0.0:
        s = s[1:]
    s = s.rstrip("0").rstrip(".") if "." in s else s
    return s if s not in ("", "-") else "0"


def obj_text(parts, header):
    """OBJ text: shared, de-duplicated v / vt / vn lists; one "o" line per part; triangles only."""
    lines = ["# " + h for h in header]
    vmap, tmap, nmap = {}, {}, {}
    vlines, tlines, nlines = [], [], []
    body = []

    def index(m, out, key, text):
        i = m.get(key)
        if i is None:
            i = len(out) + 1
            m[key] = i
            out.append(text)
        return i

    for part in parts:
        p, uv, n = part.arrays()
        n = _normalize(n)
        body.append("o " + part.name)
        for tri in range(len(p)):
            corners = []
            for k in range(3):
                vk = tuple(fmt(c) for c in p[tri, k])
                tk = (fmt(uv[tri, k, 0]), fmt(1.0 - uv[tri, k, 1]))
                nk = tuple(fmt(c) for c in n[tri, k])
                vi = index(vmap, vlines, vk, "v " + " ".join(vk))
                ti = index(tmap, tlines, tk, "vt " + " ".join(tk))
                ni = index(nmap, nlines, nk, "vn " + " ".join(nk))
                corners.append("%d/%d/%d" % (vi, ti, ni))
            body.append("f " + " ".join(corners))
    return "\n".join(lines + vlines + tlines + nlines + body) + "\n"
