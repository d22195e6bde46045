"""2D drawing helpers: anti-aliased coverage masks and straight-alpha RGBA compositing.

Images are float arrays [h, w, 4] in 0..1 with straight (not premultiplied) alpha,
row 0 at the top. Masks are float arrays [h, w] in 0..1.
"""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype"
FONT_BLACK = FONT_DIR + "/roboto/unhinted/RobotoTTF/Roboto-Black.ttf"
FONT_BOLD = FONT_DIR + "/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"
FONT_MEDIUM = FONT_DIR + "/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf"
FONT_SANS_BOLD = FONT_DIR + "/dejavu/DejaVuSans-Bold.ttf"


def blank(w, h, rgb=(0, 0, 0), a=0.0):
    img = np.zeros((h, w, 4), np.float64)
    img[..., :3] = np.asarray(rgb, np.float64) / 255.0 if max(rgb) > 1 else rgb
    img[..., 3] = a
    return img


def rgb(c):
    """(r, g, b) bytes to floats."""
    return np.asarray(c, np.float64) / 255.0


def over(dst, colour, mask, alpha=1.0):
    """Paints a colour (rgb floats or an [h, w, 3] array) through a coverage mask onto dst."""
    a = np.clip(mask * alpha, 0.0, 1.0)
    da = dst[..., 3]
    out_a = a + da * (1.0 - a)
    col = np.broadcast_to(colour, dst[..., :3].shape)
    num = col * a[..., None] + dst[..., :3] * (da * (1.0 - a))[..., None]
    safe = np.where(out_a > 1e-9, out_a, 1.0)
    dst[..., :3] = np.where(out_a[..., None] > 1e-9, num / safe[..., None], dst[..., :3])
    dst[..., 3] = out_a
    return dst


class Canvas:
    """A supersampled Pillow canvas for shapes; coverage() returns the averaged mask."""

    def __init__(self, w, h, ss=4):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("L", (w * ss, h * ss), 0)
        self.d = ImageDraw.Draw(self.img)

    def _p(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def polygon(self, pts, fill=255):
        self.d.polygon(self._p(pts), fill=fill)
        return self

    def circle(self, cx, cy, r, fill=255):
        s = self.ss
        self.d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=fill)
        return self

    def ring(self, cx, cy, r_out, r_in):
        self.circle(cx, cy, r_out, 255)
        self.circle(cx, cy, r_in, 0)
        return self

    def rect(self, x0, y0, x1, y1, fill=255, radius=0):
        s = self.ss
        if radius > 0:
            self.d.rounded_rectangle([x0 * s, y0 * s, x1 * s, y1 * s], radius=radius * s, fill=fill)
        else:
            self.d.rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=fill)
        return self

    def line(self, pts, width, fill=255):
        s = self.ss
        self.d.line(self._p(pts), fill=fill, width=max(1, int(round(width * s))), joint="curve")
        for x, y in (pts[0], pts[-1]):
            r = width / 2
            self.d.ellipse([(x - r) * s, (y - r) * s, (x + r) * s, (y + r) * s], fill=fill)
        return self

    def text(self, x, y, txt, font_path, size, anchor="mm", fill=255):
        font = ImageFont.truetype(font_path, int(round(size * self.ss)))
        self.d.text((x * self.ss, y * self.ss), txt, font=font, fill=fill, anchor=anchor)
        return self

    def coverage(self):
        a = np.asarray(self.img, np.float64) / 255.0
        s = self.ss
        return a.reshape(self.h, s, self.w, s).mean(axis=(1, 3))


def text_box(txt, font_path, size):
    font = ImageFont.truetype(font_path, size)
    return font.getbbox(txt, anchor="ls")


def blur(mask, radius):
    """Separable box blur applied three times (close to a Gaussian), edges clamped."""
    out = np.asarray(mask, np.float64)
    r = max(1, int(radius))
    for _ in range(3):
        for axis in (0, 1):
            pad = [(0, 0)] * out.ndim
            pad[axis] = (r, r)
            p = np.pad(out, pad, mode="edge")
            c = np.cumsum(p, axis=axis)
            c = np.concatenate([np.zeros_like(np.take(c, [0], axis=axis)), c], axis=axis)
            n = out.shape[axis]
            out = (np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
                   - np.take(c, np.arange(0, n), axis=axis)) / (2 * r + 1)
    return out


def blur_wrap(mask, radius):
    """Like blur, but the picture wraps around (for repeating textures)."""
    out = np.asarray(mask, np.float64)
    r = max(1, int(radius))
    for _ in range(3):
        for axis in (0, 1):
            acc = np.zeros_like(out)
            for k in range(-r, r + 1):
                acc += np.roll(out, k, axis=axis)
            out = acc / (2 * r + 1)
    return out


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def hash01(*ints):
    """Deterministic pseudo-random values in [0, 1) from integer arrays (wrapping arithmetic)."""
    h = np.uint64(0x9E3779B97F4A7C15)
    with np.errstate(over="ignore"):
        acc = np.zeros(np.broadcast(*ints).shape, np.uint64) + np.uint64(0x243F6A8885A308D3)
        for i, v in enumerate(ints):
            x = np.asarray(v).astype(np.int64).astype(np.uint64)
            acc = (acc ^ (x + h + np.uint64(i * 0x632BE59BD9B4E019))) * np.uint64(0xBF58476D1CE4E5B9)
            acc ^= acc >> np.uint64(31)
            acc *= np.uint64(0x94D049BB133111EB)
            acc ^= acc >> np.uint64(29)
    return (acc >> np.uint64(11)).astype(np.float64) / float(1 << 53)


def value_noise_2d(x, y, period_x=None, period_y=None, seed=0):
    """Smooth value noise on a unit lattice; optional integer periods make it tile."""
    xi, yi = np.floor(x), np.floor(y)
    fx, fy = x - xi, y - yi
    ux, uy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(ix, iy):
        if period_x:
            ix = np.mod(ix, period_x)
        if period_y:
            iy = np.mod(iy, period_y)
        return hash01(ix, iy, seed)

    a, b = at(xi, yi), at(xi + 1, yi)
    c, d = at(xi, yi + 1), at(xi + 1, yi + 1)
    return (a * (1 - ux) + b * ux) * (1 - uy) + (c * (1 - ux) + d * ux) * uy


def value_noise_3d(x, y, z, seed=0):
    xi, yi, zi = np.floor(x), np.floor(y), np.floor(z)
    fx, fy, fz = x - xi, y - yi, z - zi
    ux, uy, uz = (f * f * (3 - 2 * f) for f in (fx, fy, fz))
    acc = 0.0
    for dx in (0, 1):
        for dy in (0, 1):
            for dz in (0, 1):
                w = (ux if dx else 1 - ux) * (uy if dy else 1 - uy) * (uz if dz else 1 - uz)
                acc = acc + w * hash01(xi + dx, yi + dy, zi + dz, seed)
    return acc


def fbm_tiled(w, h, cells, octaves=4, seed=0):
    """Tileable fractal noise over a w x h picture, cells lattice cells across at the first octave."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        c = cells * (2 ** o)
        total = total + amp * value_noise_2d(x / w * c, y / h * c, c, c, seed + o)
        norm += amp
        amp *= 0.5
    return total / norm
