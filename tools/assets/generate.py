#!/usr/bin/python3
"""Writes every image and model that the viewer and the 3D view read, and a contact sheet.

    generate.py [--static DIR] [--docs DIR]   write the files (default: the tree's static/ and docs/)
    generate.py --check                       regenerate into a temporary folder and compare bytes

The output depends only on this code, Debian's python3-pil and python3-numpy and the
Roboto and DejaVu fonts: no time stamps, no randomness that is not seeded."""
import argparse
import filecmp
import os
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import assemble  # noqa: E402
import environment  # noqa: E402
import images_arena  # noqa: E402
import images_sky  # noqa: E402
import images_ui  # noqa: E402
import models  # noqa: E402
import pngout  # noqa: E402
import sheet  # noqa: E402
import team_colors  # noqa: E402
from mesh import obj_text  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
HEADER = ["Made by tools/assets/generate.py; do not edit by hand."]


def build():
    """Returns {relative path: bytes} for static/ and the pieces of the contact sheet."""
    files = {}
    images = {}
    meshes = {}

    def img(path, picture):
        images[path] = picture
        files[path] = pngout.encode(pngout.to_bytes(picture))

    def obj(path, parts):
        meshes[path] = parts
        files[path] = obj_text(parts, HEADER).encode()

    for name, picture in images_ui.buttons().items():
        img("ui/" + name, picture)
    for name, picture in images_arena.arena().items():
        img("assets/arena/" + name, picture)
    img("assets/skybox.png", images_sky.skybox())
    for team, folder, colour in ((0, "green", team_colors.GREEN), (1, "orange", team_colors.ORANGE)):
        img("assets/robot/%s/texture.png" % folder, models.robot_texture(colour))
        obj("assets/robot/%s/model.obj" % folder, models.robot_parts(team))
    obj("assets/environment.obj", [environment.to_file(environment.land()), environment.to_file(environment.stones())])
    obj("assets/buildings/ArenaGroup.obj", [environment.to_file(p) for p in (
        environment.arena_bridge(), environment.arena_building(), environment.main_arena(),
        environment.satellite_dish())])
    obj("assets/buildings/Spotlight.obj", models.spotlight_model())
    img("assets/buildings/ArenaBridge.png", environment.arena_bridge_texture())
    img("assets/buildings/ArenaBuilding.png", environment.arena_building_texture())
    img("assets/buildings/MainArena.png", environment.main_arena_texture())
    img("assets/buildings/SatelliteDish.png", environment.satellite_dish_texture())
    img("assets/buildings/Spotlight.png", models.spotlight_texture())
    obj("assets/ball/model.obj", models.ball_model())
    img("assets/ball/texture.png", models.ball_texture())
    obj("assets/nitropack/model.obj", models.pack_model())
    img("assets/nitropack/texture.png", models.pack_texture())
    for name, picture in images_ui.scoreboard().items():
        img("assets/ui/" + name, picture)
    for name, picture in images_sky.loading_screen().items():
        img("assets/loading_screen/" + name, picture)
    return files, images, meshes


def contact_sheet(images, meshes):
    return sheet.contact_sheet(images, meshes)


def write_tree(files, docs, static_dir, docs_dir):
    for rel, data in files.items():
        path = os.path.join(static_dir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    os.makedirs(docs_dir, exist_ok=True)
    for rel, data in docs.items():
        with open(os.path.join(docs_dir, rel), "wb") as f:
            f.write(data)


def listing(folder):
    out = set()
    for base, _, names in os.walk(folder):
        for n in names:
            out.add(os.path.relpath(os.path.join(base, n), folder))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--static", default=os.path.join(ROOT, "static"))
    ap.add_argument("--docs", default=os.path.join(ROOT, "docs"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    files, images, meshes = build()
    docs = {"assets_contact_sheet.png": pngout.encode(pngout.to_bytes(contact_sheet(images, meshes)))}
    if not args.check:
        write_tree(files, docs, args.static, args.docs)
        print("wrote %d files to %s" % (len(files), args.static))
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        write_tree(files, docs, os.path.join(tmp, "static"), os.path.join(tmp, "docs"))
        problems = []
        for name, made, kept in (("static", os.path.join(tmp, "static"), args.static),
                                 ("docs", os.path.join(tmp, "docs"), args.docs)):
            want = listing(made)
            have = listing(kept) if os.path.isdir(kept) else set()
            if name == "docs":
                have = {h for h in have if h in want or h.startswith("assets_")}
            for rel in sorted(want - have):
                problems.append("%s/%s: not committed" % (name, rel))
            for rel in sorted(have - want):
                problems.append("%s/%s: not made by the generator" % (name, rel))
            for rel in sorted(want & have):
                if not filecmp.cmp(os.path.join(made, rel), os.path.join(kept, rel), shallow=False):
                    problems.append("%s/%s: differs from the generator's output" % (name, rel))
        for p in problems:
            print(p)
        print("%d files checked, %d differ" % (len(files) + len(docs), len(problems)))
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
