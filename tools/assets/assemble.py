"""Places model parts the way the 3D view does, for previews and checks."""
import math

import numpy as np


def unitize(p):
    """Fit x and y into [-1, 1] on the larger extent, centred; z only scaled."""
    lo = p.reshape(-1, 3).min(axis=0)
    hi = p.reshape(-1, 3).max(axis=0)
    half = max(hi[0] - lo[0], hi[1] - lo[1]) / 2
    c = np.array([(hi[0] + lo[0]) / 2, (hi[1] + lo[1]) / 2, 0.0])
    return (p - c) / half


def T(x, y, z):
    m = np.eye(4)
    m[:3, 3] = (x, y, z)
    return m


def S(k):
    return np.diag([k, k, k, 1.0])


def Rz(a):
    m = np.eye(4)
    c, s = math.cos(a), math.sin(a)
    m[0, 0], m[0, 1], m[1, 0], m[1, 1] = c, -s, s, c
    return m


def frame(x, y, z):
    m = np.eye(4)
    m[:3, 0], m[:3, 1], m[:3, 2] = x, y, z
    return m


def apply(m, p, n):
    P = p @ m[:3, :3].T + m[:3, 3]
    N = n @ m[:3, :3].T
    return P, N


def standing_robot(parts, team, texture, centre=(0.0, 1.0, 0.0)):
    """The six parts of a robot of radius 1 standing still on flat ground, facing +z."""
    by = {p.name[len("FA2") if team == 0 else len("FA"):]: p for p in parts}
    P = np.asarray(centre)
    out = []

    def place(name, m, shift_y=0.0):
        p, uv, n = by[name].arrays()
        p = unitize(p)
        p[..., 1] += shift_y
        q, nn = apply(m, p, n)
        out.append((q, uv, nn, texture))

    base = T(*P)
    place("Body", base @ T(0, 0.1, 0) @ S(0.35), -0.3 if team == 0 else 0.0)
    Q = P + np.array([0, -0.5, 0])
    place("LegL", T(*Q) @ T(-0.2, -0.25, 0) @ S(0.25))
    place("LegR", T(*Q) @ T(0.2, -0.25, 0) @ S(0.25))
    place("HandR", base @ T(-0.5, 0.3, 0) @ S(0.3) @ T(0, -1.5, 0) @ Rz(math.pi / 2))
    place("HandL", base @ T(0.5, 0.3, 0) @ S(0.3) @ T(0, -1.5, 0) @ Rz(-math.pi / 2))
    hd = np.array([0.1, 1.0, 0.1])
    hd /= np.linalg.norm(hd)
    d3 = np.array([0.0, 0.0, 1.0])
    x3 = np.cross(hd, d3)
    x3 /= np.linalg.norm(x3)
    y3 = np.cross(d3, x3)
    place("Head", T(*(P + np.array([0, 0.5, 0]))) @ frame(x3, y3, d3) @ S(0.35) @ T(0, 0.5, 0),
          -0.6 if team == 0 else 0.0)
    return out


def environment_world(parts):
    """Land and buildings in world units: positions doubled, then turned and shifted."""
    out = []
    for part in parts:
        p, uv, n = part.arrays()
        p = p * 2
        wp = np.stack([-5 - p[..., 2], p[..., 1] - 1, p[..., 0]], -1)
        wn = np.stack([-n[..., 2], n[..., 1], n[..., 0]], -1)
        out.append((part.name, wp, uv, wn))
    return out


def mast_positions(w=60.0, d=80.0, r=13.0):
    a = w / 2 - r + (r + 5) / 1.4142135
    b = d / 2 - r + (r + 5) / 1.4142135
    return [(a, b), (a, -b), (-a, -b), (-a, b), (-(w / 2 + 5), 0.0), (w / 2 + 5, 0.0)]


def masts_world(part, height=20.0):
    p, uv, n = part.arrays()
    top = p[..., 1].max()
    p = p / top
    s = height + 5
    out = []
    for px, pz in mast_positions():
        phi = math.atan2(pz, px) + math.pi / 2
        c, si = math.cos(phi), math.sin(phi)
        X, Y, Z = s * p[..., 0], s * p[..., 1] - 1, s * p[..., 2]
        wp = np.stack([X * c - Z * si + px, Y, X * si + Z * c + pz], -1)
        wn = np.stack([n[..., 0] * c - n[..., 2] * si, n[..., 1], n[..., 0] * si + n[..., 2] * c], -1)
        out.append((wp, uv, wn))
    return out
