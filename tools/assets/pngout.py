"""Byte-deterministic PNG files: one IHDR, one IDAT, IEND; no time, gamma or text chunks."""
import struct
import zlib

import numpy as np


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth_rows(img):
    """All rows filtered with Paeth (type 4); img is uint8 [h, w, c]."""
    h, w, c = img.shape
    x = img.astype(np.int16)
    a = np.zeros_like(x)
    a[:, 1:] = x[:, :-1]
    b = np.zeros_like(x)
    b[1:] = x[:-1]
    cc = np.zeros_like(x)
    cc[1:, 1:] = x[:-1, :-1]
    p = a + b - cc
    pa, pb, pc = np.abs(p - a), np.abs(p - b), np.abs(p - cc)
    pred = np.where((pa <= pb) & (pa <= pc), a, np.where(pb <= pc, b, cc))
    out = ((x - pred) & 0xFF).astype(np.uint8).reshape(h, w * c)
    return np.concatenate([np.full((h, 1), 4, np.uint8), out], axis=1).tobytes()


def _none_rows(img):
    h, w, c = img.shape
    return np.concatenate([np.zeros((h, 1), np.uint8), img.reshape(h, w * c)], axis=1).tobytes()


def encode(img):
    """img: uint8 array [h, w, 3 or 4] (RGB or RGBA), first row at the top of the picture."""
    img = np.ascontiguousarray(img, dtype=np.uint8)
    h, w, c = img.shape
    colour_type = {3: 2, 4: 6}[c]
    best = None
    for raw in (_paeth_rows(img), _none_rows(img)):
        data = zlib.compress(raw, 9)
        if best is None or len(data) < len(best):
            best = data
    header = struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", best) + _chunk(b"IEND", b"")


def to_bytes(rgba_float):
    """Float image [h, w, c] in 0..1 to uint8 with rounding."""
    return np.clip(np.floor(np.asarray(rgba_float) * 255.0 + 0.5), 0, 255).astype(np.uint8)


def write(path, img):
    if img.dtype != np.uint8:
        img = to_bytes(img)
    with open(path, "wb") as f:
        f.write(encode(img))
