"""The viewer's five button images and the 3D view's score-board images."""
import math

import numpy as np

from draw2d import (FONT_BLACK, FONT_BOLD, Canvas, blank, blur, over, rgb, smoothstep)
from team_colors import BLUE, GREEN, ORANGE

WHITE = (255, 255, 255)
NAVY = (10, 18, 32)


def _icon(mask):
    """White icon on transparent: colour white everywhere, alpha from coverage."""
    img = blank(mask.shape[1], mask.shape[0], (1.0, 1.0, 1.0))
    img[..., 3] = np.clip(mask, 0, 1)
    return img


def buttons():
    """Five 64 x 64 icons (drawn at 32 x 32 on screen, so they stay crisp when halved)."""
    n = 64
    out = {}

    c = Canvas(n, n, 8)
    c.polygon([(18, 10), (18, 54), (54, 32)])
    out["play_button.png"] = _icon(c.coverage())

    c = Canvas(n, n, 8)
    c.rect(14, 10, 27, 54, radius=2.5).rect(37, 10, 50, 54, radius=2.5)
    out["pause_button.png"] = _icon(c.coverage())

    c = Canvas(n, n, 8)
    arm, th, m = 17, 6, 8
    for sx in (0, 1):
        for sy in (0, 1):
            x0 = m if sx == 0 else n - m
            y0 = m if sy == 0 else n - m
            dx = 1 if sx == 0 else -1
            dy = 1 if sy == 0 else -1
            c.line([(x0 + dx * arm, y0), (x0, y0), (x0, y0 + dy * arm)], th)
    out["fullscreen_button.png"] = _icon(c.coverage())

    c = Canvas(n, n, 8)
    cx = cy = 32
    teeth, r_out, r_body = 8, 29, 22
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        r = r_out if (i % 4) in (1, 2) else r_body
        # The tip is slightly narrower than the root: trapezoid teeth.
        da = (0.05 if (i % 4) == 1 else -0.05 if (i % 4) == 2 else 0.0)
        pts.append((cx + r * math.cos(a + da), cy + r * math.sin(a + da)))
    c.polygon(pts)
    c.circle(cx, cy, 9.5, fill=0)
    out["settings_button.png"] = _icon(c.coverage())

    c = Canvas(n, n, 8)
    c.ring(32, 32, 29, 24)
    c.text(32, 33.5, "?", FONT_BLACK, 38)
    out["help_button.png"] = _icon(c.coverage())
    return out


def _glow_over(img, mask, colour, radius, strength=1.0):
    g = blur(mask, radius) * strength
    over(img, rgb(colour), np.clip(g, 0, 1))


def board_background():
    """512 x 96: dark panel hanging from the top edge, team ends, name plates and a timer slot."""
    w, h = 512, 96
    img = blank(w, h, NAVY)
    c = Canvas(w, h, 4)
    c.polygon([(0, 0), (512, 0), (496, 44), (392, 44), (372, 84), (140, 84), (120, 44), (16, 44)])
    panel = c.coverage()
    y = np.arange(h)[:, None] / h
    shade = np.broadcast_to(np.stack([0.04 + 0.05 * (1 - y), 0.07 + 0.06 * (1 - y), 0.12 + 0.08 * (1 - y)], -1),
                            (h, w, 3))
    over(img, shade, panel, 0.86)
    # Thin neutral outline along the lower edge of the panel.
    c2 = Canvas(w, h, 4)
    c2.line([(16, 44), (120, 44), (140, 84), (372, 84), (392, 44), (496, 44)], 2.0)
    edge = c2.coverage() * panel.clip(0, 1)
    _glow_over(img, edge, BLUE, 3, 0.6)
    over(img, rgb(BLUE), edge, 0.9)
    # Team stripes under the name plates: green on the left, orange on the right.
    for colour, x0, x1 in ((GREEN, 40, 120), (ORANGE, 392, 472)):
        s = Canvas(w, h, 4).rect(x0, 34, x1, 37, radius=1.5).coverage()
        _glow_over(img, s, colour, 3, 0.8)
        over(img, rgb(colour), s)
    # Timer slot between the badges.
    t = Canvas(w, h, 4).rect(226, 36, 286, 60, radius=6).coverage()
    over(img, rgb((4, 8, 16)), t, 0.7)
    ring = Canvas(w, h, 4).rect(226, 36, 286, 60, radius=6).rect(227.5, 37.5, 284.5, 58.5, fill=0, radius=5).coverage()
    over(img, rgb(BLUE), ring, 0.5)
    return img


def badge(colour):
    """64 x 64 spinning score badge: dark disc for the score, a notched ring in the team colour."""
    n = 64
    img = blank(n, n, colour)
    disc = Canvas(n, n, 8).circle(32, 32, 24).coverage()
    _glow_over(img, Canvas(n, n, 8).circle(32, 32, 27).coverage(), colour, 2, 0.5)
    ring = Canvas(n, n, 8)
    pts_out, pts_in = [], []
    for i in range(6):
        a0 = 2 * math.pi * i / 6 + 0.12
        a1 = 2 * math.pi * (i + 1) / 6 - 0.12
        seg = [(32 + 30 * math.cos(a0 + (a1 - a0) * k / 12), 32 + 30 * math.sin(a0 + (a1 - a0) * k / 12))
               for k in range(13)]
        seg += [(32 + 25.5 * math.cos(a1 - (a1 - a0) * k / 12), 32 + 25.5 * math.sin(a1 - (a1 - a0) * k / 12))
                for k in range(13)]
        ring.polygon(seg)
    over(img, rgb(colour), ring.coverage())
    # One bright marker on the ring so the turn reads.
    mark = Canvas(n, n, 8).polygon([(32, 0.5), (27, 7), (37, 7)]).coverage()
    over(img, rgb(WHITE), mark)
    over(img, rgb((6, 12, 22)), disc, 0.92)
    inner = Canvas(n, n, 8).ring(32, 32, 24, 22.8).coverage()
    over(img, rgb(colour), inner, 0.6)
    return img


def nitro_frame():
    """320 x 48 gauge outline; the bar (288 x 12) sits 20 pixels above its bottom edge."""
    w, h = 320, 48
    img = blank(w, h, NAVY)
    body = Canvas(w, h, 4).polygon([(12, 4), (308, 4), (318, 24), (308, 44), (12, 44), (2, 24)]).coverage()
    over(img, rgb((8, 14, 26)), body, 0.75)
    edge = Canvas(w, h, 4).line([(12, 4), (308, 4), (318, 24), (308, 44), (12, 44), (2, 24), (12, 4)], 2.0).coverage()
    _glow_over(img, edge, BLUE, 2, 0.5)
    over(img, rgb(BLUE), edge)
    slot = Canvas(w, h, 4).rect(14, 14, 306, 30, radius=3).coverage()
    over(img, rgb((0, 0, 0)), slot, 0.6)
    for x in range(16 + 36, 304, 36):
        tick = Canvas(w, h, 4).rect(x - 0.75, 33, x + 0.75, 38).coverage()
        over(img, rgb(BLUE), tick, 0.6)
    return img


def nitro_line(full):
    """288 x 12 bar; the full one glows neutral blue to white, the empty one is a dim track."""
    w, h = 288, 12
    img = blank(w, h, BLUE)
    m = Canvas(w, h, 4).rect(0, 0, w, h, radius=3).coverage()
    x = np.arange(w)[None, :] / (w - 1)
    y = np.abs(np.arange(h)[:, None] - (h - 1) / 2) / (h / 2)
    if full:
        base = rgb(BLUE) * (0.75 + 0.25 * x[..., None]) + (1 - rgb(BLUE)) * (x[..., None] ** 3) * 0.6
        base = base * (1.0 - 0.25 * y[..., None])
        stripes = ((np.arange(w)[None, :] + np.arange(h)[:, None]) // 6) % 2
        base = base * (1 - 0.08 * stripes[..., None])
        colour = np.broadcast_to(base, (h, w, 3))
        over(img, np.clip(colour, 0, 1), m)
    else:
        over(img, rgb((30, 52, 70)), m, 0.7)
    return img


def goal_banner(colour):
    """1024 x 192: dark band with team-coloured chevrons and edges; white texts go on top."""
    w, h = 1024, 192
    img = blank(w, h, colour)
    x = np.arange(w)[None, :]
    fade = smoothstep(0, 220, x) * smoothstep(0, 220, w - 1 - x)
    band = Canvas(w, h, 4).polygon([(40, 30), (984, 30), (1010, 96), (984, 162), (40, 162), (14, 96)]).coverage()
    over(img, rgb((6, 10, 20)), band * fade, 0.85)
    edges = Canvas(w, h, 4)
    edges.line([(40, 30), (984, 30)], 4).line([(40, 162), (984, 162)], 4)
    e = edges.coverage() * fade
    _glow_over(img, e, colour, 6, 0.9)
    over(img, rgb(colour), e)
    ch = Canvas(w, h, 4)
    for i in range(4):
        xo = 120 + i * 34
        ch.polygon([(xo, 60), (xo + 16, 60), (xo + 44, 96), (xo + 16, 132), (xo, 132), (xo + 28, 96)])
        xr = w - xo
        ch.polygon([(xr, 60), (xr - 16, 60), (xr - 44, 96), (xr - 16, 132), (xr, 132), (xr - 28, 96)])
    cm = ch.coverage()
    ramp = np.clip(0.35 + 0.65 * np.abs(x - w / 2) / (w / 2), 0, 1)
    _glow_over(img, cm, colour, 4, 0.6)
    over(img, rgb(colour), cm * ramp)
    return img


def digit(text):
    """256 x 256 countdown digit: white figure, neutral blue outline and glow."""
    n = 256
    img = blank(n, n, BLUE)
    fig = Canvas(n, n, 4).text(128, 128, text, FONT_BLACK, 210).coverage()
    outline = np.clip(blur(fig, 6) * 3.0, 0, 1)
    glow = blur(fig, 16)
    over(img, rgb(BLUE), np.clip(glow * 1.4, 0, 1), 0.8)
    over(img, rgb((20, 120, 190)), outline)
    over(img, rgb(WHITE), fig)
    return img


def scoreboard():
    return {
        "board_bg.png": board_background(),
        "nitro_shape.png": nitro_frame(),
        "nitro_line_empty.png": nitro_line(False),
        "nitro_line_full.png": nitro_line(True),
        "goal_shape_green.png": goal_banner(GREEN),
        "goal_shape_orange.png": goal_banner(ORANGE),
        "score_green.png": badge(GREEN),
        "score_orange.png": badge(ORANGE),
        "one.png": digit("1"),
        "two.png": digit("2"),
        "three.png": digit("3"),
    }
