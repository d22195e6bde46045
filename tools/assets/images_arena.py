"""The 13 arena textures.

Repeat textures (ground, bottom_corner, goal_outline(_alfa), top_corner(_alfa), ceiling,
hexagon) have power-of-two sides and tile seamlessly. Rows run along the texture's v
(row 0 at v = 0), columns along u. Emission masks ("_alfa") carry the glow in red.
"""
import math

import numpy as np

from draw2d import Canvas, blank, blur_wrap, fbm_tiled, hash01, over, rgb, smoothstep

WHITE = (1.0, 1.0, 1.0)


def _periodic_line(coord, period, width):
    """Coverage of lines of the given width (in pixels) every period pixels, anti-aliased."""
    d = np.abs(((coord + period / 2) % period) - period / 2)
    return np.clip(width / 2 + 0.5 - d, 0, 1)


def ground():
    """16 x 16 units: dark plate, fine grid every 0.5 units, stronger every 2, marks every 4."""
    n = 1024
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    noise = fbm_tiled(n, n, 8, 5, seed=11)
    base = np.stack([0.060 + 0.03 * noise, 0.078 + 0.035 * noise, 0.100 + 0.04 * noise], -1)
    # Slightly different panels (2 x 2 units) so the floor does not look flat-printed.
    px, py = np.floor(x / 128), np.floor(y / 128)
    tone = (hash01(px, py, 3) - 0.5) * 0.018
    base = base + tone[..., None]
    img = np.ones((n, n, 4))
    img[..., :3] = base
    fine = np.maximum(_periodic_line(x, 32, 1.2), _periodic_line(y, 32, 1.2))
    major = np.maximum(_periodic_line(x, 128, 2.5), _periodic_line(y, 128, 2.5))
    over(img, rgb((60, 92, 112)), fine, 0.35)
    over(img, rgb((70, 118, 140)), major, 0.75)
    # Small crosses where every 4-unit line meets.
    cx = np.abs(((x + 128) % 256) - 128)
    cy = np.abs(((y + 128) % 256) - 128)
    cross = ((cx < 2.5) & (cy < 14)) | ((cy < 2.5) & (cx < 14))
    over(img, rgb((120, 200, 230)), cross.astype(np.float64), 0.8)
    return img


def bottom_corner():
    """u: 8 units along the wall foot (512 px); v: 0 at the floor to 1 at the wall (256 px)."""
    w, h = 512, 256
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    v = y / (h - 1)
    noise = fbm_tiled(w, h, 8, 4, seed=21)
    floor_col = np.array([0.060, 0.078, 0.100])
    wall_col = np.array([0.13, 0.17, 0.21])
    t = smoothstep(0.1, 0.95, v)[..., None]
    img = np.ones((h, w, 4))
    img[..., :3] = floor_col * (1 - t) + wall_col * t + 0.03 * (noise[..., None] - 0.5)
    seams = _periodic_line(x, 128, 2.0)
    over(img, rgb((40, 58, 72)), seams, 0.9)
    for vv, col, a in ((0.5, (70, 118, 140), 0.6), (0.88, (110, 170, 200), 0.9)):
        over(img, rgb(col), np.clip(2.0 - np.abs(y - vv * (h - 1)), 0, 1), a)
    bolts = ((np.abs(((x + 64) % 128) - 64) < 5) & (np.abs(y - 0.7 * (h - 1)) < 5)).astype(np.float64)
    over(img, rgb((150, 170, 185)), bolts, 0.5)
    return img


def _strip_pair(w, h, centre, half, dash_period=None, dash_on=None, soft=3.0):
    """A glowing strip across rows centre +- half (fractions of h), optionally dashed along u."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    d = np.abs(y - centre * (h - 1)) - half * h
    core = np.clip(0.5 - d, 0, 1)
    if dash_period:
        px = (x % dash_period) / dash_period
        on = smoothstep(0.0, 0.04, px) * (1 - smoothstep(dash_on - 0.04, dash_on, px))
        core = core * on
    glow = blur_wrap(core, soft)
    return core, glow


def goal_outline():
    """u: 8 units along the goal mouth's edge (512 px); v: 0 goal side to 1 end wall (128 px)."""
    w, h = 512, 128
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    img = np.ones((h, w, 4))
    noise = fbm_tiled(w, h, 8, 3, seed=31)
    img[..., :3] = np.array([0.11, 0.14, 0.18]) + 0.025 * (noise[..., None] - 0.5)
    core, glow = _strip_pair(w, h, 0.5, 0.09, dash_period=128, dash_on=0.8, soft=4)
    over(img, np.array(WHITE), np.clip(core + glow * 0.6, 0, 1))
    for vv in (0.12, 0.88):
        over(img, rgb((90, 130, 150)), np.clip(1.6 - np.abs(y - vv * (h - 1)), 0, 1), 0.8)
    alfa = np.ones((h, w, 4))
    e = np.clip(core + glow * 0.9, 0, 1)
    alfa[..., 0] = e
    alfa[..., 1] = e
    alfa[..., 2] = e
    return img, alfa


def top_corner():
    """u: ~20 units along the wall top (1024 px); v: 0 at the ceiling to 1 at the wall (128 px)."""
    w, h = 1024, 128
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    img = np.ones((h, w, 4))
    noise = fbm_tiled(w, h, 16, 3, seed=41)
    img[..., :3] = np.array([0.10, 0.13, 0.17]) + 0.025 * (noise[..., None] - 0.5)
    img[..., 3] = 0.95
    core, glow = _strip_pair(w, h, 0.72, 0.06, soft=4)
    # Chevrons every 2 units (about 102 px would not tile: 1024 / 10 cells).
    cell = w / 10
    cxp = (x % cell) - cell / 2
    chev = np.abs(np.abs(cxp) * 0.55 - (y - 0.32 * (h - 1))) < 3.0
    chev &= (np.abs(cxp) < cell * 0.28) & (y > 0.12 * h) & (y < 0.6 * h)
    chev = blur_wrap(chev.astype(np.float64), 1)
    over(img, np.array(WHITE), np.clip(core + glow * 0.6, 0, 1))
    over(img, np.array(WHITE), chev, 0.9)
    over(img, rgb((90, 130, 150)), np.clip(1.6 - np.abs(y - 0.95 * (h - 1)), 0, 1), 0.8)
    alfa = np.ones((h, w, 4))
    e = np.clip(core + glow * 0.9 + chev, 0, 1)
    alfa[..., :3] = e[..., None]
    return img, alfa


def ceiling():
    """43 x 43 units, fully self-emitting: a faint large grid, the rest transparent."""
    n = 512
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    img = blank(n, n, WHITE)
    lines = np.maximum(_periodic_line(x, 64, 1.5), _periodic_line(y, 64, 1.5))
    ring = np.clip(1.0 - np.abs(np.hypot(x - n / 2, y - n / 2) - 0.3 * n), 0, 1)
    img[..., 3] = np.clip(lines * 0.22 + ring * 0.0, 0, 1)
    return img


def hexagon():
    """6 x 4 units (512 x 256): hexagon outlines with a soft inner glow, cells transparent.

    Five pointy-top hexagons across (1.2 units) and four rows down make the pattern
    tile; the rows are squeezed by 4% so that four of them fit the 4 units."""
    w, h = 512, 256
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    cols, rows = 5, 4
    a = 6.0 / cols                      # centre spacing across
    ry = a * math.sqrt(3) / 2           # row spacing of a regular lattice
    px = (x + 0.5) / w * 6.0
    py = (y + 0.5) / h * rows * ry
    centres = []
    for j in range(-1, rows + 2):
        for i in range(-1, cols + 2):
            centres.append((i * a + (a / 2 if j % 2 else 0.0), j * ry))
    d1 = np.full((h, w), 1e9)
    d2 = np.full((h, w), 1e9)
    c1x = np.zeros((h, w))
    c1y = np.zeros((h, w))
    for cx, cy in centres:
        d = (px - cx) ** 2 + (py - cy) ** 2
        closer = d < d1
        d2 = np.where(closer, d1, np.minimum(d2, d))
        c1x = np.where(closer, cx, c1x)
        c1y = np.where(closer, cy, c1y)
        d1 = np.where(closer, d, d1)
    # Distance to the nearest cell border: (d2 - d1) / (2 * centre spacing), in units.
    edge_units = (d2 - d1) / (2 * a)
    edge_px = edge_units * (w / 6.0)
    core = np.clip(1.8 - edge_px, 0, 1)
    glow = np.exp(-edge_px / 6.0) * 0.28
    img = blank(w, h, WHITE)
    img[..., 3] = np.clip(core + glow, 0, 1)
    return img


def overlay_center():
    """W/3 square (20 x 20 units on the default arena): the centre circle and spot."""
    n = 512
    c = Canvas(n, n, 4)
    r_units = 8.0
    k = n / 20.0
    c.ring(n / 2, n / 2, r_units * k + 0.2 * k, r_units * k - 0.2 * k)
    c.circle(n / 2, n / 2, 0.45 * k)
    img = blank(n, n, WHITE)
    img[..., 3] = c.coverage() * 0.92
    return img


def overlay_line():
    """A line's cross profile along u (0.6 units), every row the same; only row 0 is sampled by curves."""
    w, h = 128, 8
    x = np.arange(w) + 0.5
    d = np.abs(x - w / 2) / (w / 2)
    a = np.clip((0.58 - d) * 18, 0, 1) * 0.92
    img = blank(w, h, WHITE)
    img[..., 3] = np.broadcast_to(a, (h, w))
    return img


def overlay_goal():
    """Goal area: u across the depth (columns, 15 units), v across the width (rows, 30 units).

    u = 0 is the edge towards the centre, u = 1 the edge at the goal."""
    w, h = 256, 512
    k = w / 15.0
    c = Canvas(w, h, 4)
    t = 0.2 * k
    c.rect(t, t, w - t, h - t, radius=1.2 * k)
    c.rect(3 * t, 3 * t, w - 3 * t, h - 3 * t, fill=0, radius=1.0 * k)
    # A half circle bulging towards the centre, and the inner line before the goal.
    c.ring(0, h / 2, 4.0 * k + t, 4.0 * k - t)
    c.rect(w - 5.0 * k - t, 5.0 * k, w - 5.0 * k + t, h - 5.0 * k)
    c.rect(w - 5.0 * k, 5.0 * k - t, w - t, 5.0 * k + t)
    c.rect(w - 5.0 * k, h - 5.0 * k - t, w - t, h - 5.0 * k + t)
    img = blank(w, h, WHITE)
    img[..., 3] = c.coverage() * 0.92
    return img


def extend_goal():
    """Goal trim: u 0..1 from the mouth arc's top along the band, v 0 at the top to 1 at the foot.

    The upper left corner (u < 0.23, v < 0.5) is the filler beside the mouth's arc."""
    w, h = 512, 256
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    img = np.ones((h, w, 4))
    noise = fbm_tiled(w, h, 8, 3, seed=51)
    img[..., :3] = np.array([0.09, 0.12, 0.16]) + 0.03 * (noise[..., None] - 0.5)
    img[..., 3] = 0.96
    # Glowing edge along the top and diagonal stripes pointing away from the goal.
    top = np.clip(4.5 - np.abs(y - 6), 0, 1)
    stripes = (((x * 0.9 + y) % 64) < 16) & (y > 0.42 * h) & (y < 0.88 * h) & (x > 0.28 * w) & (x < 0.97 * w)
    stripes = blur_wrap(stripes.astype(np.float64), 1)
    fade = smoothstep(0.28 * w, 0.6 * w, x)
    lower = np.clip(2.0 - np.abs(y - 0.93 * h), 0, 1) * (x > 0.25 * w)
    e = np.clip(top + stripes * fade + lower, 0, 1)
    glow = np.clip(blur_wrap(e, 3) * 0.8, 0, 1)
    over(img, np.array(WHITE), np.clip(e + glow * 0.5, 0, 1))
    alfa = np.ones((h, w, 4))
    alfa[..., :3] = np.clip(e + glow * 0.7, 0, 1)[..., None]
    return img, alfa


def arena():
    go, go_a = goal_outline()
    tc, tc_a = top_corner()
    eg, eg_a = extend_goal()
    return {
        "ground.png": ground(),
        "bottom_corner.png": bottom_corner(),
        "goal_outline.png": go,
        "goal_outline_alfa.png": go_a,
        "top_corner.png": tc,
        "top_corner_alfa.png": tc_a,
        "ceiling.png": ceiling(),
        "hexagon.png": hexagon(),
        "overlay_center.png": overlay_center(),
        "overlay_line.png": overlay_line(),
        "overlay_goal.png": overlay_goal(),
        "extend_goal.png": eg,
        "extend_goal_alfa.png": eg_a,
    }


REPEAT = ("ground.png", "bottom_corner.png", "goal_outline.png", "goal_outline_alfa.png", "top_corner.png",
          "top_corner_alfa.png", "ceiling.png", "hexagon.png")
