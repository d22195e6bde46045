"""The sky cross and the three loading-screen images."""
import math

import numpy as np

from draw2d import (FONT_BLACK, FONT_MEDIUM, Canvas, blank, blur, hash01, over, rgb, smoothstep, value_noise_2d)
from team_colors import BLUE, GREEN, ORANGE

# Faces of the sky box: corners a, b, c, d as (position, grid position on a 4 x 3 grid
# whose rows count from the bottom of the picture).
SKY_FACES = [
    (((-1, -1, -1), (0, 1)), ((-1, 1, -1), (1, 1)), ((-1, 1, 1), (1, 2)), ((-1, -1, 1), (0, 2))),
    (((1, -1, -1), (3, 1)), ((1, 1, -1), (2, 1)), ((1, 1, 1), (2, 2)), ((1, -1, 1), (3, 2))),
    (((-1, -1, -1), (1, 0)), ((-1, 1, -1), (1, 1)), ((1, 1, -1), (2, 1)), ((1, -1, -1), (2, 0))),
    (((-1, -1, 1), (1, 3)), ((-1, 1, 1), (1, 2)), ((1, 1, 1), (2, 2)), ((1, -1, 1), (2, 3))),
    (((-1, 1, -1), (1, 1)), ((-1, 1, 1), (1, 2)), ((1, 1, 1), (2, 2)), ((1, 1, -1), (2, 1))),
]

# Where the light comes from (the opposite of the direction it travels in the 3D view).
SUN = np.array([1.0, 1.0, -2.0]) / math.sqrt(6.0)


def cross_directions(cell):
    """Unit view direction for every pixel of a (4 cell) x (3 cell) cross picture.

    Pixels outside the five used cells take the direction of the nearest used face,
    extended beyond its edge, so filtering across a cell border never meets a jump."""
    w, h = 4 * cell, 3 * cell
    py, px = np.mgrid[0:h, 0:w].astype(np.float64)
    gx = (px + 0.5) / cell
    gy = 3.0 - (py + 0.5) / cell
    best = np.full((h, w), np.inf)
    out = np.zeros((h, w, 3))
    for (pa, ga), (pb, gb), (pc, gc), (pd, gd) in SKY_FACES:
        pa, pb, pd = (np.array(p, np.float64) for p in (pa, pb, pd))
        ga, gb, gd = (np.array(g, np.float64) for g in (ga, gb, gd))
        e1, e2 = gb - ga, gd - ga
        det = e1[0] * e2[1] - e1[1] * e2[0]
        rx, ry = gx - ga[0], gy - ga[1]
        s = (rx * e2[1] - ry * e2[0]) / det
        t = (e1[0] * ry - e1[1] * rx) / det
        # Distance (in cells) from the face's unit square in (s, t).
        dist = np.hypot(np.maximum(0, np.maximum(-s, s - 1)), np.maximum(0, np.maximum(-t, t - 1)))
        p = pa[None, None, :] + s[..., None] * (pb - pa) + t[..., None] * (pd - pa)
        take = dist < best
        best = np.where(take, dist, best)
        out = np.where(take[..., None], p, out)
    return out / np.linalg.norm(out, axis=-1, keepdims=True)


def sky_colour(d):
    """Sky seen along the unit directions d [..., 3]: gradient up, horizon glow, sun and clouds."""
    y = d[..., 1]
    zenith = rgb((8, 14, 40))
    high = rgb((22, 44, 96))
    mid = rgb((52, 98, 160))
    horizon = rgb((150, 196, 222))
    yu = np.clip(y, 0, 1)
    col = np.where((yu < 0.12)[..., None],
                   horizon + (mid - horizon) * smoothstep(0.0, 0.12, yu)[..., None],
                   np.where((yu < 0.45)[..., None],
                            mid + (high - mid) * smoothstep(0.12, 0.45, yu)[..., None],
                            high + (zenith - high) * smoothstep(0.45, 1.0, yu)[..., None]))
    # Warm glow along the horizon on the sun's side.
    hor = d.copy()
    hor[..., 1] = 0
    hn = np.linalg.norm(hor, axis=-1)
    hor = hor / np.where(hn > 1e-9, hn, 1)[..., None]
    sh = SUN.copy()
    sh[1] = 0
    sh /= np.linalg.norm(sh)
    towards = np.clip(hor[..., 0] * sh[0] + hor[..., 2] * sh[2], -1, 1)
    band = np.exp(-np.abs(y) / 0.07)
    warm = rgb((255, 168, 110))
    col = col + (warm - col) * (band * (0.55 * ((towards + 1) / 2) ** 3))[..., None]
    col = col + rgb((120, 230, 255)) * (band * 0.12)[..., None]
    # Sun: a small bright disc in a wide halo.
    cosang = np.clip(d[..., 0] * SUN[0] + d[..., 1] * SUN[1] + d[..., 2] * SUN[2], -1, 1)
    halo = np.exp((cosang - 1) / 0.02) * 0.5 + np.exp((cosang - 1) / 0.2) * 0.18
    disc = smoothstep(0.99955, 0.99975, cosang)
    col = col + rgb((255, 220, 170)) * halo[..., None]
    # Clouds on a flat layer above, thinning towards the horizon and the zenith.
    k = 1.0 / np.maximum(y + 0.08, 0.02)
    cx, cz = d[..., 0] * k * 1.2, d[..., 2] * k * 1.2
    n = 0.0
    amp, norm = 1.0, 0.0
    for o in range(5):
        f = 2.0 ** o
        n = n + amp * value_noise_2d(cx * f + 17.3, cz * f * 1.8 - 5.1, seed=70 + o)
        norm += amp
        amp *= 0.5
    n = n / norm
    dens = smoothstep(0.52, 0.78, n) * smoothstep(0.0, 0.12, y) * (1 - smoothstep(0.55, 0.95, y))
    lit = 0.55 + 0.45 * ((cosang + 1) / 2) ** 2
    cloud = rgb((200, 214, 232)) * lit[..., None] + rgb((255, 190, 150)) * (halo * 0.8)[..., None]
    col = col + (cloud - col) * (dens * 0.75)[..., None]
    col = col + (rgb((255, 250, 235)) - col) * disc[..., None]
    # Below the horizon: dark haze (the land covers it in the 3D view).
    below = smoothstep(0.0, 0.25, -y)
    col = col + (rgb((20, 30, 42)) - col) * below[..., None]
    return np.clip(col, 0, 1)


def skybox(cell=512):
    d = cross_directions(cell)
    img = np.ones((3 * cell, 4 * cell, 3))
    # In strips, to keep memory modest.
    for r0 in range(0, 3 * cell, cell // 2):
        img[r0:r0 + cell // 2] = sky_colour(d[r0:r0 + cell // 2])
    # Ordered dithering keeps the long gradients free of bands.
    by, bx = np.mgrid[0:3 * cell, 0:4 * cell]
    bayer = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0 - 0.47
    img = img + bayer[by % 4, bx % 4][..., None] / 255.0
    return np.clip(img, 0, 1)


def ball_picture(n=512):
    """The loading screen's ball: a shaded sphere whose markings turn with it."""
    img = blank(n, n, (1.0, 1.0, 1.0))
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    ss = 3
    acc_col = np.zeros((n, n, 3))
    acc_a = np.zeros((n, n))
    r = n * 0.46
    for sy in range(ss):
        for sx in range(ss):
            X = (x + (sx + 0.5) / ss - n / 2) / r
            Y = (y + (sy + 0.5) / ss - n / 2) / r
            inside = X * X + Y * Y <= 1
            Z = np.sqrt(np.clip(1 - X * X - Y * Y, 0, 1))
            # Surface point in ball coordinates, tilted so the pattern is not symmetric on screen.
            px, py, pz = X, -Y, Z
            lon = np.arctan2(px, pz)
            lat = np.arcsin(np.clip(py, -1, 1))
            col = ball_surface(lon, lat)
            light = np.clip(-0.45 * X - 0.6 * Y + 0.66 * Z, 0, 1)
            shade = 0.38 + 0.62 * light + 0.35 * np.clip(light, 0, 1) ** 24
            rim = smoothstep(0.75, 1.0, np.sqrt(X * X + Y * Y)) * 0.25
            col = col * shade[..., None] + rgb(BLUE) * rim[..., None]
            acc_col += np.where(inside[..., None], col, 0)
            acc_a += inside
    a = acc_a / (ss * ss)
    img[..., :3] = np.where(a[..., None] > 0, acc_col / np.maximum(acc_a, 1)[..., None], 1.0)
    img[..., 3] = a
    return np.clip(img, 0, 1)


def ball_surface(lon, lat):
    """Ball colour at longitude lon (-pi..pi) and latitude lat (-pi/2..pi/2).

    Light shell, a neutral blue seam around the equator-tilted great circle, two dark
    blue patches and a white star mark, so a turn of the ball is easy to follow."""
    cx, cy, cz = np.cos(lat) * np.sin(lon), np.sin(lat), np.cos(lat) * np.cos(lon)
    col = np.ones(lon.shape + (3,)) * rgb((232, 238, 244))
    # Seam: great circle tilted 30 degrees.
    t = math.radians(30)
    seam = np.abs(cy * math.cos(t) - cx * math.sin(t))
    col = np.where((seam < 0.055)[..., None], rgb(BLUE), col)
    col = np.where(((seam > 0.055) & (seam < 0.075))[..., None], rgb((20, 40, 60)), col)
    # Two patches on opposite sides, of different sizes.
    for (px, py, pz), rad, c in (((0.0, 0.5, 0.866), 0.42, (16, 46, 84)), ((-0.6, -0.55, -0.58), 0.3, (16, 46, 84)),
                                 ((0.9, -0.3, -0.3), 0.22, ORANGE), ((-0.7, 0.6, 0.38), 0.18, GREEN)):
        n = math.sqrt(px * px + py * py + pz * pz)
        dot = (cx * px + cy * py + cz * pz) / n
        inside = dot > math.cos(rad)
        col = np.where(inside[..., None], rgb(c), col)
        ring = (dot > math.cos(rad + 0.05)) & ~inside
        col = np.where(ring[..., None], rgb((20, 40, 60)), col)
    return col


def background():
    """1920 x 1080, light: pale gradient, faint hexagons, a perspective floor grid, team streaks."""
    w, h = 1920, 1080
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    top = rgb((196, 218, 234))
    bottom = rgb((244, 248, 251))
    t = (y / (h - 1))[..., None]
    img = np.ones((h, w, 4))
    img[..., :3] = top * (1 - t) + bottom * t
    # Soft light behind the centre.
    r = np.hypot((x - w / 2) / (w * 0.45), (y - h * 0.48) / (h * 0.45))
    img[..., :3] += (np.exp(-r * r * 1.6) * 0.10)[..., None]
    # Faint hexagon lattice in the upper half.
    a = 46.0
    qx = x / a
    qy = y / (a * math.sqrt(3) / 2)
    row = np.floor(qy)
    off = np.where(row % 2 == 1, 0.5, 0.0)
    fx = (qx - off) % 1.0 - 0.5
    fy = qy % 1.0 - 0.5
    hexline = np.clip(1.0 - np.abs(np.maximum(np.abs(fx), np.abs(fx) * 0.5 + np.abs(fy) * 0.75) - 0.48) * 30, 0, 1)
    hexfade = (1 - smoothstep(0.1, 0.55, y / h)) * 0.07
    over(img, rgb((60, 110, 150)), hexline * hexfade)
    # Perspective floor grid towards a vanishing point at the centre of the horizon.
    horizon = h * 0.62
    below = y > horizon
    depth = np.where(below, (y - horizon) / (h - horizon), 1e-6)
    zline = np.abs((1.0 / np.maximum(depth, 0.02)) % 1.0 - 0.5)
    xline = np.abs(((x - w / 2) / np.maximum(depth, 0.02) / 160.0) % 1.0 - 0.5)
    grid = np.maximum(np.clip(1 - (0.5 - zline) * 60 * depth, 0, 1), np.clip(1 - (0.5 - xline) * 40 * depth, 0, 1))
    grid = grid * below * smoothstep(0, 0.25, depth) * 0.16
    over(img, rgb((60, 120, 160)), grid)
    # Team-coloured light streaks in two corners.
    for colour, sign in ((GREEN, 1), (ORANGE, -1)):
        cx = 0 if sign > 0 else w
        s = (x - cx) * sign * 0.34 + (y - h) * 1.0
        streak = np.exp(-((s + 200) / 40.0) ** 2) + 0.6 * np.exp(-((s + 330) / 20.0) ** 2)
        streak *= np.clip(1 - np.abs(x - cx) / (w * 0.4), 0, 1)
        over(img, rgb(colour), np.clip(streak * 0.45, 0, 1))
    bayer = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0 - 0.47
    img[..., :3] += bayer[y.astype(int) % 4, x.astype(int) % 4][..., None] / 255.0
    return np.clip(img, 0, 1)


def logo():
    """1200 x 360, drawn centred over the background at its scale: the ball turns in the ring
    on the left (its centre 90 background pixels left of the picture's centre) and the
    wordmark stands to the right."""
    w, h = 1200, 360
    img = blank(w, h, (0.05, 0.1, 0.16))
    bx, by = w / 2 - 90, h / 2
    ring = Canvas(w, h, 4).ring(bx, by, 118, 109).coverage()
    over(img, rgb(BLUE), blur(ring, 8), 0.55)
    over(img, rgb((20, 120, 190)), ring)
    tick = Canvas(w, h, 4)
    for i in range(24):
        a = 2 * math.pi * i / 24
        r0, r1 = (124, 136) if i % 6 == 0 else (125, 130)
        tick.line([(bx + r0 * math.cos(a), by + r0 * math.sin(a)), (bx + r1 * math.cos(a), by + r1 * math.sin(a))], 3)
    over(img, rgb((20, 120, 190)), tick.coverage(), 0.8)
    word = Canvas(w, h, 4).text(w / 2 + 60, h / 2 + 34, "Rovanta", FONT_BLACK, 150, anchor="ls").coverage()
    over(img, rgb((255, 255, 255)), blur(word, 6), 0.8)
    over(img, rgb((14, 26, 44)), word)
    # Team-coloured underline.
    under = Canvas(w, h, 4).rect(w / 2 + 64, h / 2 + 56, w / 2 + 330, h / 2 + 66, radius=5).coverage()
    over(img, rgb(GREEN), under)
    under = Canvas(w, h, 4).rect(w / 2 + 340, h / 2 + 56, w / 2 + 580, h / 2 + 66, radius=5).coverage()
    over(img, rgb(ORANGE), under)
    sub = Canvas(w, h, 4).text(w / 2 + 66, h / 2 + 108, "ROBOT BALL ARENA", FONT_MEDIUM, 30, anchor="ls").coverage()
    over(img, rgb((40, 70, 100)), sub)
    return img


def loading_screen():
    return {"logo.png": logo(), "ball.png": ball_picture(), "background.png": background()}
