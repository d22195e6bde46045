"""Land, stones and the building group, built in world units around the arena.

The 3D view doubles the file's positions and turns them a quarter about y with a
shift of 5 towards -x and 1 down; these builders work in world units and convert at
the end. The arena occupies |x| <= 30, |z| <= 50, 0 <= y <= 20 and the masts stand
5 units outside it; everything here stays below y = 0 inside |x| <= 32, |z| <= 52
and outside |x| <= 42, |z| <= 60 above it."""
import math

import numpy as np

from draw2d import blank, fbm_tiled, hash01, over, rgb, smoothstep, value_noise_2d
from mesh import Part, box, grid_surface, lathe, merge, quad, rounded_profile, sphere
from team_colors import BLUE, GREEN, ORANGE

GROUND = -1.0


def land_height(x, z):
    r = np.hypot(x, z)
    a = np.arctan2(z, x)
    ridge = 0.55 + 0.45 * value_noise_2d(np.cos(a) * 3 + 10, np.sin(a) * 3 + 10, seed=5)
    hills = smoothstep(170.0, 620.0, r) * (50 + 130 * ridge)
    bumps = smoothstep(140.0, 260.0, r) * 6 * (value_noise_2d(x / 60, z / 60, seed=6) - 0.3)
    return GROUND + hills + bumps


def land():
    radii = np.array([0, 40, 80, 120, 150, 185, 225, 270, 330, 400, 480, 570, 680, 820, 1000], np.float64)
    na = 64

    def fn(S, T):
        a = 2 * np.pi * S
        r = np.interp(T * (len(radii) - 1), np.arange(len(radii)), radii)
        x, z = r * np.cos(a), r * np.sin(a)
        return np.stack([x, land_height(x, z), z], -1)

    part = grid_surface(fn, na, len(radii) - 1, (0, 0, 1, 1), orient_centre=(0, -1000, 0))
    part.name = "Land"
    return part


def stones():
    parts = []
    rng_i = 0
    placed = 0
    while placed < 70:
        rng_i += 1
        r = 75 + 200 * hash01(rng_i, 1)
        a = 2 * math.pi * hash01(rng_i, 2)
        x, z = r * math.cos(a), r * math.sin(a)
        if abs(x) < 48 and abs(z) < 70:
            continue
        if any(math.hypot(x - bx, z - bz) < br for bx, bz, br in BUILDING_FOOTPRINTS):
            continue
        size = 0.8 + 2.6 * hash01(rng_i, 3) ** 2
        y = float(land_height(np.array(x), np.array(z)))
        k = rng_i

        def fn(S, T, x=x, y=y, z=z, size=size, k=k):
            lon = 2 * np.pi * S
            lat = np.pi / 2 - np.pi * T
            j = 0.75 + 0.5 * hash01(np.round(S * 7) % 7, np.round(T * 4), k)
            rr = size * j
            return np.stack([x + rr * np.cos(lat) * np.cos(lon) * 1.2, y + size * 0.25 + rr * 0.7 * np.sin(lat),
                             z + rr * np.cos(lat) * np.sin(lon)], -1)

        parts.append(grid_surface(fn, 7, 4, (0, 0, 1, 1), orient_centre=(x, y + size * 0.25, z)))
        placed += 1
    return merge("LandStones", parts)


# Buildings: (x, z, radius) kept free of stones.
BUILDING_FOOTPRINTS = [(78.0, 96.0, 22.0), (-86.0, 62.0, 18.0), (0.0, 0.0, 80.0), (44.0, 86.0, 14.0)]

# ------------------------------------------------------------------ MainArena: plinth and stands
M_PLINTH = (0.0, 0.0, 0.5, 0.25)
M_EDGE = (0.5, 0.0, 1.0, 0.25)
M_SEATS = (0.0, 0.25, 1.0, 0.75)
M_CONCRETE = (0.0, 0.75, 0.5, 1.0)
M_ROOF = (0.5, 0.75, 1.0, 1.0)


def main_arena():
    parts = [box((-32.0, GROUND, -52.0), (32.0, -0.06, 52.0),
                 {"+y": M_PLINTH, "+x": M_EDGE, "-x": M_EDGE, "+z": M_EDGE, "-z": M_EDGE})]
    tiers = 6

    def stand(x0, x1, z0, z1, axis, outward):
        # Tiers rise away from the arena along the given axis.
        out = []
        for i in range(tiers):
            f0, f1 = i / tiers, (i + 1) / tiers
            h = GROUND + 2.0 * (i + 1)
            if axis == "x":
                a, b = (x0 + (x1 - x0) * f0, x0 + (x1 - x0) * f1) if outward > 0 else (x1 - (x1 - x0) * f1, x1 - (x1 - x0) * f0)
                lo, hi = (min(a, b), GROUND, z0), (max(a, b), h, z1)
                front = "-x" if outward > 0 else "+x"
            else:
                a, b = (z0 + (z1 - z0) * f0, z0 + (z1 - z0) * f1) if outward > 0 else (z1 - (z1 - z0) * f1, z1 - (z1 - z0) * f0)
                lo, hi = (x0, GROUND, min(a, b)), (x1, h, max(a, b))
                front = "-z" if outward > 0 else "+z"
            faces = {"+y": M_SEATS, front: M_CONCRETE}
            back = {"-x": "+x", "+x": "-x", "-z": "+z", "+z": "-z"}[front]
            sides = [k for k in ("+x", "-x", "+z", "-z") if k not in (front, back)]
            for s in sides:
                faces[s] = M_CONCRETE
            if i == tiers - 1:
                faces[back] = M_CONCRETE
            out.append(box(lo, hi, faces))
        return out

    parts += stand(46.0, 60.0, -36.0, 36.0, "x", 1)
    parts += stand(-60.0, -46.0, -36.0, 36.0, "x", -1)
    parts += stand(-26.0, 26.0, 62.0, 74.0, "z", 1)
    parts += stand(-26.0, 26.0, -74.0, -62.0, "z", -1)
    # Roofs over the side stands on slim posts.
    for sx in (-1, 1):
        parts.append(box((min(sx * 50, sx * 62), 17.0, -38.0), (max(sx * 50, sx * 62), 17.6, 38.0),
                         {k: M_ROOF for k in ("+y", "-y", "+x", "-x", "+z", "-z")}))
        for zc in (-34.0, 0.0, 34.0):
            xc = sx * 60.5
            parts.append(box((xc - 0.4, 11.0, zc - 0.4), (xc + 0.4, 17.0, zc + 0.4),
                             {k: M_CONCRETE for k in ("+x", "-x", "+z", "-z")}))
    return merge("MainArena", parts)


def main_arena_texture():
    n = 512
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    img = np.ones((n, n, 4))
    grain = fbm_tiled(n, n, 16, 4, seed=120)[..., None] * 0.08
    img[..., :3] = rgb((110, 118, 128)) + grain
    # Plinth top: dark tiles.
    m = (x < n / 2) & (y < n / 4)
    img[..., :3] = np.where(m[..., None], rgb((30, 38, 48)) + grain * 0.5, img[..., :3])
    # Plinth edge: dark with a neutral blue light line.
    m = (x >= n / 2) & (y < n / 4)
    col = np.where((np.abs(y - n / 8) < 3)[..., None], rgb(BLUE), rgb((36, 44, 56)) + grain * 0.5)
    img[..., :3] = np.where(m[..., None], col, img[..., :3])
    # Seats: rows of seats with a crowd in both team colours and neutral.
    m = (y >= n / 4) & (y < 3 * n / 4)
    cx, cy = np.floor(x / 8), np.floor(y / 10)
    hsh = hash01(cx, cy, 7)
    seat = rgb((60, 78, 96))
    person = np.where((hsh < 0.3)[..., None], rgb(GREEN) * 0.8, np.where((hsh < 0.6)[..., None], rgb(ORANGE) * 0.85,
                      np.where((hsh < 0.75)[..., None], rgb((220, 225, 230)), seat)))
    inner = ((x % 8) > 1) & ((x % 8) < 7) & ((y % 10) > 2)
    col = np.where(inner[..., None], person, rgb((38, 46, 56)))
    img[..., :3] = np.where(m[..., None], col, img[..., :3])
    # Concrete: fronts with a light strip.
    m = (y >= 3 * n / 4) & (x < n / 2)
    col = rgb((128, 136, 146)) + grain
    col = np.where((np.abs(y - 0.8 * n) < 2)[..., None], rgb(BLUE) * 0.9, col)
    img[..., :3] = np.where(m[..., None], col, img[..., :3])
    m = (y >= 3 * n / 4) & (x >= n / 2)
    col = rgb((190, 196, 204)) + grain - np.where((np.abs(((x / 32) % 1) - 0.5) > 0.46), 0.25, 0)[..., None]
    img[..., :3] = np.where(m[..., None], col, img[..., :3])
    return np.clip(img, 0, 1)


# ------------------------------------------------------------------ ArenaBuilding: a control tower
B_WALL = (0.0, 0.0, 0.5, 1.0)
B_GLASS = (0.5, 0.0, 1.0, 0.5)
B_ROOF = (0.5, 0.5, 1.0, 1.0)
TOWER = (78.0, 96.0)


def arena_building():
    x, z = TOWER
    parts = [box((x - 7, GROUND, z - 7), (x + 7, 38.0, z + 7), {k: B_WALL for k in ("+x", "-x", "+z", "-z")}),
             box((x - 10, 38.0, z - 10), (x + 10, 45.0, z + 10), {k: B_GLASS for k in ("+x", "-x", "+z", "-z")}
                 | {"-y": B_ROOF}),
             box((x - 10.6, 45.0, z - 10.6), (x + 10.6, 46.2, z + 10.6), {k: B_ROOF for k in ("+x", "-x", "+z", "-z", "+y", "-y")}),
             box((x - 3, 46.2, z - 3), (x + 3, 50.0, z + 3), {k: B_ROOF for k in ("+x", "-x", "+z", "-z", "+y")})]
    mast = lathe([(0.0, 50.0), (0.35, 50.0), (0.15, 58.0), (0.0, 58.0)], B_ROOF, nu=6, centre=(x, 0, z))
    return merge("ArenaBuilding", parts + [mast])


def arena_building_texture():
    n = 512
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    img = np.ones((n, n, 4))
    grain = fbm_tiled(n, n, 16, 4, seed=130)[..., None] * 0.06
    img[..., :3] = rgb((150, 160, 172)) + grain
    # Walls: window grid, some lit.
    m = x < n / 2
    wx, wy = np.floor(x / 16), np.floor(y / 14)
    win = ((x % 16) > 3) & ((x % 16) < 13) & ((y % 14) > 3) & ((y % 14) < 11)
    lit = hash01(wx, wy, 8)
    wcol = np.where((lit < 0.35)[..., None], rgb((255, 214, 150)), np.where((lit < 0.5)[..., None], rgb((150, 230, 255)),
                    rgb((40, 60, 80))))
    col = np.where(win[..., None], wcol, rgb((120, 130, 142)) + grain)
    img[..., :3] = np.where(m[..., None], col, img[..., :3])
    # Observation deck: blue glass with mullions and a light band.
    m = (x >= n / 2) & (y < n / 2)
    col = rgb((60, 140, 190)) + (0.2 * (1 - y / (n / 2)))[..., None]
    col = np.where((np.abs(((x / 24) % 1) - 0.5) > 0.44)[..., None], rgb((40, 48, 60)), col)
    col = np.where((np.abs(y - 0.4 * n) < 4)[..., None], rgb(BLUE), col)
    img[..., :3] = np.where(m[..., None], np.clip(col, 0, 1), img[..., :3])
    m = (x >= n / 2) & (y >= n / 2)
    img[..., :3] = np.where(m[..., None], rgb((70, 78, 90)) + grain, img[..., :3])
    return np.clip(img, 0, 1)


# ------------------------------------------------------------------ ArenaBridge: walkway to the tower
G_DECK = (0.0, 0.0, 1.0, 0.25)
G_SIDE = (0.0, 0.25, 1.0, 0.5)
G_PIER = (0.0, 0.5, 0.5, 1.0)
G_RAIL = (0.5, 0.5, 1.0, 1.0)


def _beam(a, b, width, y0, y1, rects):
    """A straight horizontal beam from plan point a to b, width across, between heights y0 and y1."""
    a, b = np.asarray(a, float), np.asarray(b, float)
    d = b - a
    L = np.linalg.norm(d)
    ang = math.atan2(d[1], d[0])
    part = box((0.0, y0, -width / 2), (L, y1, width / 2), rects)
    c, s = math.cos(ang), math.sin(ang)
    return part.transformed(lambda p: np.stack([a[0] + p[..., 0] * c - p[..., 2] * s, p[..., 1],
                                                a[1] + p[..., 0] * s + p[..., 2] * c], -1),
                            lambda n: np.stack([n[..., 0] * c - n[..., 2] * s, n[..., 1], n[..., 0] * s + n[..., 2] * c], -1))


def arena_bridge():
    start, end = (20.0, 68.0), (TOWER[0] - 7.5, TOWER[1] - 2.0)
    deck_y = 12.0
    parts = [_beam(start, end, 4.0, deck_y - 0.8, deck_y, {"+y": G_DECK, "-y": G_SIDE, "+z": G_SIDE, "-z": G_SIDE}),
             _beam(start, end, 4.4, deck_y + 0.9, deck_y + 1.2, {"+y": G_RAIL, "-y": G_RAIL, "+z": G_RAIL, "-z": G_RAIL})]
    for f in (0.3, 0.7):
        px = start[0] + (end[0] - start[0]) * f
        pz = start[1] + (end[1] - start[1]) * f
        parts.append(box((px - 1.2, GROUND, pz - 1.2), (px + 1.2, deck_y - 0.8, pz + 1.2),
                         {k: G_PIER for k in ("+x", "-x", "+z", "-z")}))
    # Arch under the deck.
    d = np.array(end) - np.array(start)
    L = np.linalg.norm(d)
    ang = math.atan2(d[1], d[0])
    c, s = math.cos(ang), math.sin(ang)

    for off in (-1.6, 1.6):
        def band(S, T, off=off):
            along = S * L
            y = GROUND + (deck_y - 1.0 - GROUND) * np.clip(np.sin(np.pi * S), 0, 1) ** 0.6 - 1.0 + 0.0 * T
            across = off + (T - 0.5) * 0.6
            return np.stack([start[0] + along * c - across * s, y, start[1] + along * s + across * c], -1)
        top = grid_surface(band, 16, 1, G_SIDE, orient_centre=(start[0] + L / 2 * c, -50, start[1] + L / 2 * s))
        parts.append(top)
    return merge("ArenaBridge", parts)


def arena_bridge_texture():
    n = 512
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    img = np.ones((n, n, 4))
    grain = fbm_tiled(n, n, 16, 4, seed=140)[..., None] * 0.06
    img[..., :3] = rgb((140, 148, 158)) + grain
    m = y < n / 4
    col = np.where((np.abs(((x / 32) % 1) - 0.5) > 0.47)[..., None], rgb((60, 68, 80)), rgb((96, 104, 116)) + grain)
    col = np.where((np.abs(y - n / 8) < 2)[..., None], rgb(BLUE), col)
    img[..., :3] = np.where(m[..., None], col, img[..., :3])
    m = (y >= n / 4) & (y < n / 2)
    col = rgb((200, 206, 214)) + grain
    col = np.where((np.abs(y - 0.375 * n) < 5)[..., None], rgb((40, 48, 60)), col)
    img[..., :3] = np.where(m[..., None], col, img[..., :3])
    m = (y >= n / 2) & (x < n / 2)
    img[..., :3] = np.where(m[..., None], rgb((120, 126, 134)) + grain, img[..., :3])
    m = (y >= n / 2) & (x >= n / 2)
    img[..., :3] = np.where(m[..., None], rgb((220, 120, 40)), img[..., :3])
    return np.clip(img, 0, 1)


# ------------------------------------------------------------------ SatelliteDish
D_DISH = (0.0, 0.0, 1.0, 0.5)
D_BASE = (0.0, 0.5, 0.5, 1.0)
D_DARK = (0.5, 0.5, 1.0, 1.0)
DISH = (-86.0, 62.0)


def satellite_dish():
    x, z = DISH
    base = box((x - 5, GROUND, z - 5), (x + 5, 2.0, z + 5), {k: D_BASE for k in ("+x", "-x", "+z", "-z", "+y")})
    column = lathe([(0.0, 2.0), (1.6, 2.0), (1.0, 12.0), (0.0, 12.0)], D_DARK, nu=10, centre=(x, 0, z))
    # Dish: a paraboloid shell tipped 40 degrees towards the arena.
    R = 9.0
    front = lathe([(0.0, 0.0), (R * 0.35, 0.35 * 0.35 * 3.0), (R * 0.7, 0.7 * 0.7 * 3.0), (R, 3.0)], D_DISH, nu=24)
    back = lathe([(0.0, -0.4), (R * 0.7, 0.7 * 0.7 * 3.0 - 0.4), (R, 2.9)], D_DARK, nu=24)
    feed = [lathe([(0.0, 0.0), (0.25, 0.0), (0.2, 6.5), (0.0, 6.5)], D_DARK, nu=6),
            sphere((0.0, 6.7, 0.0), 0.8, D_DARK, 10, 6)]
    tilt = math.radians(40)
    toward = math.atan2(-z, -x)
    ct, st = math.cos(tilt), math.sin(tilt)
    ca, sa = math.cos(toward), math.sin(toward)

    def place(p):
        # Tip about the horizontal axis, then turn towards the arena and lift onto the column.
        X, Y, Z = p[..., 0], p[..., 1], p[..., 2]
        X2, Y2 = X * ct + Y * st, -X * st + Y * ct
        return np.stack([x + X2 * ca - Z * sa, 13.0 + Y2, z + X2 * sa + Z * ca], -1)

    def place_n(n):
        X, Y, Z = n[..., 0], n[..., 1], n[..., 2]
        X2, Y2 = X * ct + Y * st, -X * st + Y * ct
        return np.stack([X2 * ca - Z * sa, Y2, X2 * sa + Z * ca], -1)

    bowl = [p.transformed(place, place_n) for p in [front, back] + feed]
    # The inside of the bowl must face up-and-out: flip the front shell's normals to its concave side.
    bowl[0] = bowl[0].transformed(lambda p: p, lambda n: -n)
    return merge("SatelliteDish", [base, column] + bowl)


def satellite_dish_texture():
    n = 512
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    img = np.ones((n, n, 4))
    grain = fbm_tiled(n, n, 16, 4, seed=150)[..., None] * 0.06
    m = y < n / 2
    col = rgb((226, 232, 238)) + grain
    col = np.where((np.abs(((x / 32) % 1) - 0.5) > 0.47)[..., None], rgb((150, 160, 172)), col)
    col = np.where((np.abs(y - 0.45 * n) < 4)[..., None], rgb(ORANGE), col)
    img[..., :3] = np.where(m[..., None], col, img[..., :3])
    m = (y >= n / 2) & (x < n / 2)
    img[..., :3] = np.where(m[..., None], rgb((130, 136, 146)) + grain, img[..., :3])
    m = (y >= n / 2) & (x >= n / 2)
    img[..., :3] = np.where(m[..., None], rgb((64, 70, 80)) + grain, img[..., :3])
    return np.clip(img, 0, 1)


def to_file(part):
    """World units to the file's units (the inverse of the 3D view's placement)."""
    return part.transformed(
        lambda p: np.stack([p[..., 2] / 2, (p[..., 1] + 1) / 2, (-5 - p[..., 0]) / 2], -1),
        lambda n: np.stack([n[..., 2], n[..., 1], -n[..., 0]], -1))
