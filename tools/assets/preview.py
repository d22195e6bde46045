"""A small z-buffered software rasteriser for the contact sheet's model previews."""
import math

import numpy as np

LIGHT = np.array([-1.0, -1.0, 2.0]) / math.sqrt(6.0)   # the direction light travels in the 3D view


def _sample(tex, u, t):
    h, w = tex.shape[:2]
    xi = np.clip((u % 1.0) * w, 0, w - 1).astype(int)
    yi = np.clip(t * h, 0, h - 1).astype(int)
    return tex[yi, xi, :3]


def render(meshes, eye, target, size=(320, 320), fov=40.0, bg=(0.16, 0.18, 0.21), ss=2, up=(0, 1, 0),
           ambient=0.4, normal_scale=1.0):
    """meshes: list of (pos [n,3,3], uv [n,3,2], nrm [n,3,3], texture [h,w,>=3] or rgb tuple)."""
    W, H = size[0] * ss, size[1] * ss
    eye, target = np.asarray(eye, float), np.asarray(target, float)
    f = target - eye
    f /= np.linalg.norm(f)
    r = np.cross(f, np.asarray(up, float))
    r /= np.linalg.norm(r)
    u = np.cross(r, f)
    focal = (H / 2) / math.tan(math.radians(fov) / 2)
    colour = np.zeros((H, W, 3))
    colour[:] = bg
    depth = np.full((H, W), np.inf)
    for pos, uv, nrm, tex in meshes:
        rel = pos - eye
        cx = rel @ r
        cy = rel @ u
        cz = rel @ f
        sx = W / 2 + focal * cx / np.maximum(cz, 1e-3)
        sy = H / 2 - focal * cy / np.maximum(cz, 1e-3)
        light = ambient + (1 - ambient) * np.clip(-(nrm @ LIGHT) * normal_scale, 0, 1)
        for i in range(len(pos)):
            if np.any(cz[i] < 0.05):
                continue
            xs, ys = sx[i], sy[i]
            x0, x1 = max(int(math.floor(xs.min())), 0), min(int(math.ceil(xs.max())), W - 1)
            y0, y1 = max(int(math.floor(ys.min())), 0), min(int(math.ceil(ys.max())), H - 1)
            if x0 > x1 or y0 > y1:
                continue
            py, px = np.mgrid[y0:y1 + 1, x0:x1 + 1] + 0.5
            d = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0])
            if abs(d) < 1e-9:
                continue
            w1 = ((px - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (py - ys[0])) / d
            w2 = ((xs[1] - xs[0]) * (py - ys[0]) - (px - xs[0]) * (ys[1] - ys[0])) / d
            w0 = 1 - w1 - w2
            inside = (w0 >= 0) & (w1 >= 0) & (w2 >= 0)
            if not inside.any():
                continue
            iz = w0 / cz[i][0] + w1 / cz[i][1] + w2 / cz[i][2]
            z = 1 / iz
            region = depth[y0:y1 + 1, x0:x1 + 1]
            take = inside & (z < region)
            if not take.any():
                continue
            b0, b1, b2 = w0 / cz[i][0] * z, w1 / cz[i][1] * z, w2 / cz[i][2] * z
            lit = b0 * light[i][0] + b1 * light[i][1] + b2 * light[i][2]
            if isinstance(tex, np.ndarray):
                uu = b0 * uv[i][0][0] + b1 * uv[i][1][0] + b2 * uv[i][2][0]
                tt = b0 * uv[i][0][1] + b1 * uv[i][1][1] + b2 * uv[i][2][1]
                c = _sample(tex, uu[take], tt[take])
            else:
                c = np.broadcast_to(np.asarray(tex, float), (int(take.sum()), 3))
            region[take] = z[take]
            patch = colour[y0:y1 + 1, x0:x1 + 1]
            patch[take] = c * lit[take][:, None]
    out = colour.reshape(size[1], ss, size[0], ss, 3).mean(axis=(1, 3))
    return np.clip(out, 0, 1)


def orbit(target, distance, yaw_deg, pitch_deg):
    yaw, pitch = math.radians(yaw_deg), math.radians(pitch_deg)
    t = np.asarray(target, float)
    return t + distance * np.array([math.cos(pitch) * math.sin(yaw), math.sin(pitch), math.cos(pitch) * math.cos(yaw)])
