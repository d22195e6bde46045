"""Models (robots, ball, nitro pack, land, buildings, spotlight mast) and their textures."""
import math

import numpy as np

from draw2d import Canvas, blank, blur, fbm_tiled, hash01, over, rgb, smoothstep, value_noise_2d
from images_sky import ball_surface
from mesh import Part, box, grid_surface, lathe, merge, quad, rounded_profile, sphere
from team_colors import BLUE

# ---------------------------------------------------------------------------- robots
# Robot texture atlas, rectangles (u0, t0, u1, t1) with t from the picture's top.
R_BODY = (0.0, 0.0, 0.5, 0.5)
R_HEAD = (0.5, 0.0, 1.0, 0.5)
R_VISOR = (0.5, 0.5, 1.0, 0.75)
R_LIMB = (0.0, 0.5, 0.25, 1.0)
R_END = (0.25, 0.5, 0.5, 0.75)
R_CORE = (0.25, 0.75, 0.5, 1.0)
R_DARK = (0.5, 0.75, 1.0, 1.0)

# Body and head proportions per team: the team-0 drawer lowers its head and body
# after fitting them into the unit square, so its robot is built stockier.
ROBOT_SHAPES = {
    0: dict(body_h=1.4, body_r=1.0, head_h=0.62, antenna=False, prefix="FA2"),
    1: dict(body_h=2.0, body_r=0.82, head_h=0.62, antenna=True, prefix="FA"),
}


def robot_body(shape):
    h, r = shape["body_h"], shape["body_r"]
    y0, y1 = -h / 2, h / 2
    prof = [(0.0, y0), (r * 0.55, y0), (r * 0.66, y0 + 0.08 * h), (r * 0.74, y0 + 0.3 * h), (r * 0.92, y0 + 0.62 * h),
            (r * 0.98, y0 + 0.8 * h), (r * 0.9, y0 + 0.93 * h), (r * 0.6, y1), (0.0, y1)]
    torso = lathe(prof, R_BODY, nu=28, rx=1.0, rz=0.74, power=3.0)
    core = lathe(rounded_profile(0.26, 0.0, 0.16, 0.06, 2, bottom=False), R_CORE, nu=20)
    # The core lens faces +z: turn the lathe (axis y) to axis z and put it on the chest.
    zc = 0.74 * r * 0.92 - 0.08
    core = core.transformed(lambda p: np.stack([p[..., 0], p[..., 2] + y0 + 0.58 * h, p[..., 1] + zc], -1),
                            lambda n: np.stack([n[..., 0], n[..., 2], n[..., 1]], -1))
    pads = [sphere((sx * r * 0.86, y0 + 0.8 * h, 0.0), 0.2, R_END, 14, 8, scale=(1, 0.8, 1.2)) for sx in (-1, 1)]
    return merge("Body", [torso, core] + pads)


def robot_head(shape):
    hh = shape["head_h"]
    prof = [(0.0, -hh), (0.7, -hh), (0.9, -hh + 0.1), (1.0, -hh * 0.4), (1.0, hh * 0.4), (0.9, hh - 0.1), (0.7, hh),
            (0.0, hh)]
    skull = lathe(prof, R_HEAD, nu=28, rx=0.96, rz=0.86, power=3.5)

    def visor_fn(S, T):
        a = (S - 0.5) * 1.6
        y = hh * 0.5 - T * hh * 1.05
        return np.stack([-0.9 * np.sin(a) * 0.98, y, 0.8 * np.cos(a) + 0.1], -1)

    visor = grid_surface(visor_fn, 12, 3, R_VISOR, orient_centre=(0, 0, -0.5))
    antenna = lathe([(0.0, hh), (0.06, hh), (0.05, hh + 0.32), (0.0, hh + 0.32)], R_DARK, nu=8, centre=(0.45, -0.02, -0.2))
    tip = sphere((0.45, hh + 0.36, -0.2), 0.09, R_CORE, 10, 6)
    ears = [lathe(rounded_profile(0.22, 0.0, 0.1, 0.04, 2, bottom=False), R_END, nu=14).transformed(
        lambda p, sx=sx: np.stack([sx * (p[..., 1] + 0.92), p[..., 0], p[..., 2]], -1),
        lambda n, sx=sx: np.stack([sx * n[..., 1], n[..., 0], n[..., 2]], -1)) for sx in (-1, 1)]
    extra = [antenna, tip] if shape["antenna"] else []
    return merge("Head", [skull, visor] + extra + ears)


def robot_leg():
    column = lathe(rounded_profile(0.34, -0.62, 1.0, 0.12, 3), R_LIMB, nu=16, rx=1.0, rz=1.1)
    knee = lathe(rounded_profile(0.4, 0.15, 0.42, 0.08, 2), R_DARK, nu=16, rx=1.0, rz=1.1)
    foot = lathe(rounded_profile(0.5, -1.0, -0.6, 0.12, 3), R_END, nu=20, rx=0.9, rz=1.5, power=3.0,
                 centre=(0, 0, 0.2))
    return [column, knee, foot]


def robot_arm(mirror):
    """An arm along x: the shoulder end at x = +1, the fist at x = -1 (mirrored for the left hand)."""
    upper = lathe(rounded_profile(0.2, -0.35, 1.0, 0.1, 3), R_LIMB, nu=12)
    upper = upper.transformed(lambda p: np.stack([p[..., 1], -p[..., 0], p[..., 2]], -1),
                              lambda n: np.stack([n[..., 1], -n[..., 0], n[..., 2]], -1))
    cuff = lathe(rounded_profile(0.27, -0.42, -0.2, 0.06, 2), R_DARK, nu=12)
    cuff = cuff.transformed(lambda p: np.stack([p[..., 1], -p[..., 0], p[..., 2]], -1),
                            lambda n: np.stack([n[..., 1], -n[..., 0], n[..., 2]], -1))
    fist = lathe(rounded_profile(0.38, -1.0, -0.36, 0.14, 3), R_END, nu=16, power=3.0)
    fist = fist.transformed(lambda p: np.stack([p[..., 1], -p[..., 0], p[..., 2]], -1),
                            lambda n: np.stack([n[..., 1], -n[..., 0], n[..., 2]], -1))
    parts = [upper, cuff, fist]
    if mirror:
        parts = [p.transformed(lambda q: q * np.array([-1, 1, 1]), lambda n: n * np.array([-1, 1, 1])) for p in parts]
    return parts


def robot_parts(team):
    shape = ROBOT_SHAPES[team]
    pre = shape["prefix"]
    out = [merge(pre + "LegL", robot_leg()), merge(pre + "LegR", robot_leg()),
           merge(pre + "HandL", robot_arm(True)), merge(pre + "HandR", robot_arm(False)),
           merge(pre + "Head", [robot_head(shape)]), merge(pre + "Body", [robot_body(shape)])]
    return out


def robot_texture(colour):
    n = 512
    img = np.ones((n, n, 4))
    team = rgb(colour)
    light = rgb((226, 234, 240))
    dark = rgb((34, 42, 54))
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    grain = fbm_tiled(n, n, 16, 3, seed=90)[..., None] * 0.06 - 0.03
    img[..., :3] = light + grain

    def region(rect):
        u0, t0, u1, t1 = rect
        return (x >= u0 * n) & (x < u1 * n) & (y >= t0 * n) & (y < t1 * n)

    def local(rect):
        u0, t0, u1, t1 = rect
        return (x - u0 * n) / ((u1 - u0) * n), (y - t0 * n) / ((t1 - t0) * n)

    # Body: team-coloured shoulders and chest, light belly band, dark waist; panel seams.
    m = region(R_BODY)
    s, t = local(R_BODY)
    col = np.where((t < 0.52)[..., None], team, light)
    col = np.where((t > 0.82)[..., None], dark, col)
    front = np.abs(s - 0.5) < 0.09
    col = np.where((front & (t > 0.52) & (t < 0.82))[..., None], team * 0.85, col)
    seam = (np.abs(t - 0.52) < 0.006) | (np.abs(t - 0.82) < 0.006) | (np.abs(((s * 8) % 1) - 0.5) > 0.494) & (t > 0.52)
    col = np.where(seam[..., None], dark, col)
    stripe = (np.abs(s - 0.5) > 0.2) & (np.abs(s - 0.5) < 0.24) & (t < 0.5)
    col = np.where(stripe[..., None], light, col)
    img[..., :3] = np.where(m[..., None], col + grain, img[..., :3])
    # Head: light shell, team crest along the top front-to-back, dark chin.
    m = region(R_HEAD)
    s, t = local(R_HEAD)
    col = np.where(((np.abs(s - 0.5) < 0.07) | (np.abs(s) < 0.07) | (np.abs(s - 1) < 0.07))[..., None] & (t < 0.45)[..., None],
                   team, light)
    col = np.where((t > 0.85)[..., None], dark, col)
    col = np.where((np.abs(t - 0.85) < 0.008)[..., None], team, col)
    img[..., :3] = np.where(m[..., None], col + grain, img[..., :3])
    # Visor: dark glass with two glowing eyes in the team colour.
    m = region(R_VISOR)
    s, t = local(R_VISOR)
    col = np.broadcast_to(rgb((10, 16, 26)), (n, n, 3)).copy() + (0.12 * (1 - t))[..., None]
    for ex in (0.36, 0.64):
        d = np.hypot((s - ex) / 0.085, (t - 0.5) / 0.22)
        col = col + team * np.exp(-d * d * 2.0)[..., None] * 0.9 + np.clip(1.2 - d * 1.6, 0, 1)[..., None] * 0.5
    img[..., :3] = np.where(m[..., None], np.clip(col, 0, 1), img[..., :3])
    # Limbs: light with dark bands.
    m = region(R_LIMB)
    s, t = local(R_LIMB)
    col = np.where(((np.abs(t - 0.25) < 0.03) | (np.abs(t - 0.8) < 0.03))[..., None], dark, light)
    img[..., :3] = np.where(m[..., None], col + grain, img[..., :3])
    # Ends (feet, fists, shoulder pads, ears): team colour with a dark sole at the bottom.
    m = region(R_END)
    s, t = local(R_END)
    col = np.where((t > 0.8)[..., None], dark, team)
    col = np.where((np.abs(t - 0.55) < 0.04)[..., None], light, col)
    img[..., :3] = np.where(m[..., None], col + grain, img[..., :3])
    # Core: glowing neutral blue.
    m = region(R_CORE)
    s, t = local(R_CORE)
    col = rgb(BLUE) * (0.8 + 0.2 * (1 - t))[..., None] + (1 - t)[..., None] ** 6 * 0.6
    img[..., :3] = np.where(m[..., None], np.clip(col, 0, 1), img[..., :3])
    m = region(R_DARK)
    img[..., :3] = np.where(m[..., None], dark + grain, img[..., :3])
    return np.clip(img, 0, 1)


# ---------------------------------------------------------------------------- ball and pack
def ball_model():
    """UV sphere of radius 1 centred at the origin; u = longitude, t = latitude from the north pole."""
    return [merge("Ball", [sphere((0, 0, 0), 1.0, (0, 0, 1, 1), 32, 16)])]


def ball_texture(w=1024, h=512):
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    lon = (x + 0.5) / w * 2 * np.pi - np.pi
    lat = np.pi / 2 - (y + 0.5) / h * np.pi
    img = np.ones((h, w, 4))
    img[..., :3] = ball_surface(lon, lat)
    return img


P_BODY = (0.0, 0.0, 0.5, 1.0)
P_CAP = (0.5, 0.0, 1.0, 0.5)
P_GLOW = (0.5, 0.5, 1.0, 1.0)


def pack_model():
    """A nitro canister standing on y, centred at the origin (height 2, radius 0.62)."""
    body = lathe(rounded_profile(0.55, -0.78, 0.78, 0.16, 3), P_BODY, nu=24)
    rings = [lathe(rounded_profile(0.62, y0, y0 + 0.2, 0.06, 2), P_CAP, nu=24) for y0 in (-0.95, 0.75)]
    valve = lathe(rounded_profile(0.22, 0.9, 1.05, 0.05, 2), P_CAP, nu=12)
    knob = sphere((0, 1.0, 0), 0.16, P_GLOW, 12, 6, scale=(1, 0.6, 1))
    foot = lathe(rounded_profile(0.4, -1.0, -0.9, 0.04, 2), P_CAP, nu=16)
    return [merge("NitroPack", [body] + rings + [valve, knob, foot])]


def pack_texture():
    n = 512
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    img = np.ones((n, n, 4))
    img[..., :3] = rgb((40, 50, 62))
    # Body (left half): neutral blue glass with bright chevrons pointing up, a dark label band.
    s = x / (0.5 * n)
    t = y / n
    body = x < n / 2
    col = rgb(BLUE) * (0.55 + 0.45 * np.abs(np.sin(np.pi * s * 2)))[..., None]
    chev = np.abs(((s * 6) % 1) - 0.5)
    arrow = ((t * 6 + chev * 1.5) % 1) < 0.22
    col = np.where((arrow & (t > 0.2) & (t < 0.8))[..., None], rgb((235, 250, 255)), col)
    col = np.where(((np.abs(t - 0.12) < 0.05) | (np.abs(t - 0.88) < 0.05))[..., None], rgb((24, 34, 48)), col)
    img[..., :3] = np.where(body[..., None], col, img[..., :3])
    cap = (x >= n / 2) & (y < n / 2)
    grain = fbm_tiled(n, n, 16, 3, seed=95)[..., None] * 0.08
    capcol = rgb((150, 160, 172)) + grain - 0.04
    capcol = np.where((np.abs(((x / 32) % 1) - 0.5) > 0.45)[..., None], rgb((80, 90, 100)), capcol)
    img[..., :3] = np.where(cap[..., None], capcol, img[..., :3])
    glow = (x >= n / 2) & (y >= n / 2)
    img[..., :3] = np.where(glow[..., None], rgb((200, 245, 255)), img[..., :3])
    return np.clip(img, 0, 1)


# ---------------------------------------------------------------------------- spotlight mast
S_METAL = (0.0, 0.0, 0.5, 1.0)
S_LAMP = (0.5, 0.0, 1.0, 0.5)
S_HAZARD = (0.5, 0.5, 1.0, 0.75)
S_DARK = (0.5, 0.75, 1.0, 1.0)


def spotlight_model():
    """A mast standing on y = 0 (top at y = 24.6); the lamp bank faces +z."""
    base = box((-1.0, 0.0, -1.0), (1.0, 0.4, 1.0), {k: S_HAZARD for k in ("+x", "-x", "+z", "-z", "+y")})
    pole = lathe([(0.0, 0.4), (0.5, 0.4), (0.28, 22.0), (0.0, 22.0)], S_METAL, nu=6)
    platform = box((-1.8, 22.0, -0.9), (1.8, 22.3, 0.9), {k: S_DARK for k in ("+x", "-x", "+z", "-z", "+y", "-y")})
    head = box((-2.0, 22.5, -0.5), (2.0, 24.6, 0.6), {"+x": S_DARK, "-x": S_DARK, "-z": S_METAL, "+y": S_DARK,
                                                       "-y": S_DARK, "+z": S_LAMP})
    brace = [box((sx * 0.9 - 0.12, 22.3, -0.12), (sx * 0.9 + 0.12, 22.5, 0.12),
                 {k: S_DARK for k in ("+x", "-x", "+z", "-z")}) for sx in (-1, 1)]
    return [merge("Spotlight", [base, pole, platform, head] + brace)]


def spotlight_texture():
    n = 256
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    img = np.ones((n, n, 4))
    grain = fbm_tiled(n, n, 16, 3, seed=97)[..., None] * 0.08
    img[..., :3] = rgb((120, 130, 142)) + grain
    seams = (np.abs(((y / 16) % 1) - 0.5) > 0.44) & (x < n / 2)
    img[..., :3] = np.where(seams[..., None], rgb((70, 80, 92)), img[..., :3])
    lamp = (x >= n / 2) & (y < n / 2)
    lx, ly = (x - n / 2) / (n / 2), y / (n / 2)
    cells = np.hypot(((lx * 4) % 1) - 0.5, ((ly * 2) % 1) - 0.5)
    lampcol = rgb((36, 40, 48)) + np.clip(1.0 - cells / 0.42, 0, 1)[..., None] ** 0.5 * (rgb((255, 246, 222)) - 0.1)
    img[..., :3] = np.where(lamp[..., None], lampcol, img[..., :3])
    hz = (x >= n / 2) & (y >= n / 2) & (y < 0.75 * n)
    stripes = (((x + y) / 16) % 2) < 1
    img[..., :3] = np.where(hz[..., None], np.where(stripes[..., None], rgb((240, 190, 30)), rgb((30, 30, 34))),
                            img[..., :3])
    dk = (x >= n / 2) & (y >= 0.75 * n)
    img[..., :3] = np.where(dk[..., None], rgb((52, 58, 68)) + grain, img[..., :3])
    return np.clip(img, 0, 1)
