"""The contact sheet: every picture at a glance and shaded previews of every model."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

import assemble
import preview

LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BG = np.array([0.12, 0.13, 0.15])


def _thumb(picture, box):
    h, w = picture.shape[:2]
    k = min(box / w, box / h, 1.0)
    tw, th = max(1, int(round(w * k))), max(1, int(round(h * k)))
    chans = picture.shape[2]
    data = np.clip(np.floor(picture * 255 + 0.5), 0, 255).astype(np.uint8)
    pil = Image.fromarray(data, "RGBA" if chans == 4 else "RGB").resize((tw, th), Image.BOX)
    out = np.asarray(pil).astype(np.float64) / 255.0
    if chans == 3:
        out = np.concatenate([out, np.ones(out.shape[:2] + (1,))], -1)
    return out


def _checker(h, w):
    y, x = np.mgrid[0:h, 0:w]
    c = ((x // 8 + y // 8) % 2) * 0.10 + 0.28
    return np.stack([c, c, c], -1)


def _label(canvas, x, y, text, size=13):
    pil = Image.fromarray(np.clip(canvas * 255 + 0.5, 0, 255).astype(np.uint8), "RGB")
    d = ImageDraw.Draw(pil)
    d.text((x, y), text, font=ImageFont.truetype(LABEL_FONT, size), fill=(220, 228, 236))
    canvas[:] = np.asarray(pil).astype(np.float64) / 255.0


def _tile(img, title, caption_h=20):
    h, w = img.shape[:2]
    out = np.zeros((h + caption_h, w, 3))
    out[:] = BG
    out[caption_h:] = img[..., :3]
    _label(out, 4, 3, title)
    return out


def _pack(tiles, width, gap=10):
    rows, row, x = [], [], gap
    for t in tiles:
        if x + t.shape[1] + gap > width and row:
            rows.append(row)
            row, x = [], gap
        row.append(t)
        x += t.shape[1] + gap
    if row:
        rows.append(row)
    height = gap + sum(max(t.shape[0] for t in r) + gap for r in rows)
    out = np.zeros((height, width, 3))
    out[:] = BG
    y = gap
    for r in rows:
        x = gap
        for t in r:
            out[y:y + t.shape[0], x:x + t.shape[1]] = t
            x += t.shape[1] + gap
        y += max(t.shape[0] for t in r) + gap
    return out


def picture_tiles(images, box=200):
    tiles = []
    for path, picture in images.items():
        th = _thumb(picture, box)
        bgc = _checker(th.shape[0], th.shape[1])
        a = th[..., 3:4]
        comp = th[..., :3] * a + bgc * (1 - a)
        h, w = picture.shape[:2]
        cell = np.zeros((box, max(box, 10), 3))
        cell[:] = BG
        oy, ox = (box - comp.shape[0]) // 2, (cell.shape[1] - comp.shape[1]) // 2
        cell[oy:oy + comp.shape[0], ox:ox + comp.shape[1]] = comp
        name = path.split("/", 1)[1] if path.startswith("assets/") else path
        tiles.append(_tile(cell, "%s %dx%d" % (name[-26:], w, h)))
    return tiles


def model_tiles(images, meshes):
    tiles = []
    size = (290, 290)
    for team, folder in ((0, "green"), (1, "orange")):
        tex = images["assets/robot/%s/texture.png" % folder]
        placed = assemble.standing_robot(meshes["assets/robot/%s/model.obj" % folder], team, tex)
        for yaw, side in ((30, "front"), (210, "back")):
            eye = preview.orbit((0, 0.95, 0), 3.6, yaw, 12)
            tiles.append(_tile(preview.render(placed, eye, (0, 0.95, 0), size), "robot %s, %s" % (folder, side)))
    for path, tex_path, title in (("assets/ball/model.obj", "assets/ball/texture.png", "ball"),
                                  ("assets/nitropack/model.obj", "assets/nitropack/texture.png", "nitro pack")):
        parts = meshes[path]
        tex = images[tex_path]
        m = []
        for p in parts:
            pos, uv, n = p.arrays()
            m.append((assemble.unitize(pos), uv, n, tex))
        for yaw in (30, 210):
            eye = preview.orbit((0, 0, 0), 5.0, yaw, 20)
            tiles.append(_tile(preview.render(m, eye, (0, 0, 0), (200, 200)), "%s, yaw %d" % (title, yaw)))
    spot = meshes["assets/buildings/Spotlight.obj"][0]
    pos, uv, n = spot.arrays()
    for yaw in (30, 210):
        eye = preview.orbit((0, 12, 0), 42, yaw, 12)
        tiles.append(_tile(preview.render([(pos, uv, n, images["assets/buildings/Spotlight.png"])], eye, (0, 12, 0),
                                          (160, 290)), "mast, yaw %d" % yaw))
    scene = _scene(images, meshes)
    for eye, target, title in (((-150, 110, -170), (0, 0, 0), "scenery from -x -z"),
                               ((170, 90, 160), (0, 0, 0), "scenery from +x +z"),
                               ((0, 400, 1), (0, 0, 0), "scenery from above")):
        tiles.append(_tile(preview.render(scene, eye, target, (560, 330), fov=55), title))
    return tiles


def _scene(images, meshes):
    out = []
    land = assemble.environment_world(meshes["assets/environment.obj"])
    colours = {"Land": (59 / 255, 84 / 255, 101 / 255), "LandStones": (139 / 255, 180 / 255, 197 / 255)}
    for name, p, uv, n in land:
        out.append((p, uv, n, colours[name]))
    for name, p, uv, n in assemble.environment_world(meshes["assets/buildings/ArenaGroup.obj"]):
        out.append((p, uv, n, images["assets/buildings/%s.png" % name]))
    for p, uv, n in assemble.masts_world(meshes["assets/buildings/Spotlight.obj"][0]):
        out.append((p, uv, n, images["assets/buildings/Spotlight.png"]))
    # The arena's floor and glass outline, for placement only.
    fl = np.array([[[-30, 0, -50], [30, 0, 50], [30, 0, -50]], [[-30, 0, -50], [-30, 0, 50], [30, 0, 50]]], float)
    out.append((fl, np.zeros((2, 3, 2)), np.tile([0, 1, 0], (2, 3, 1)).astype(float), (0.1, 0.3, 0.4)))
    return out


def contact_sheet(images, meshes, width=1800):
    pics = _pack(picture_tiles(images), width)
    mods = _pack(model_tiles(images, meshes), width)
    return np.concatenate([pics, mods], axis=0)
