"""The team colours, read from abstract_renderer/team_colors.txt: the file the viewer's
build makes its colour header from, so the assets are painted in the colours the views draw."""
import os
import re

PATH = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                    "abstract_renderer", "team_colors.txt")
_LINE = re.compile(r"^([a-z_]+) +([0-9]+) +([0-9]+) +([0-9]+) *(#.*)?$")


def read(path=PATH):
    """{name: (r, g, b)} with 8-bit components, in the file's order."""
    colours = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            m = _LINE.match(line)
            if not m or any(int(c) > 255 for c in m.groups()[1:4]):
                raise ValueError(f"{path}:{number}: expected \"name red green blue\", read {line!r}")
            colours[m.group(1)] = tuple(int(c) for c in m.groups()[1:4])
    return colours


_COLOURS = read()
GREEN = _COLOURS["green"]
ORANGE = _COLOURS["orange"]
BLUE = _COLOURS["neutral"]
