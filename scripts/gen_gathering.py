#!/usr/bin/env python3
"""Writes the gathering content: pickups (assets/Pickups), breakable ore
blocks and the crate (assets/Breakables), the tools held in the hand
(assets/Items) and the strike effects (assets/Effects). Python 3 standard
library only; the output is deterministic.

    scripts/gen_gathering.py            write the files
    scripts/gen_gathering.py --check    exit 1 if a file differs from what would be written

Pickups are small tinted cubes with a rigid body, one per resource that a
breakable drops. Ore blocks are the plain block cells (same look, same
collider) made mineable: tag "Breakable", a BreakableBlock struck with the
pickaxe, and the pickup of their own kind. The crate is struck with the axe
and bursts into eight boards that fly apart under its explosion. Tools are
built of tinted cubes about the hand pivot: the handle points forward along
+z, the head stands up at its far end, so the mining swing brings it down.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated_files import template_main  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

# Resources that breakables drop, with the colour of their block look.
PICKUPS = {
    "Wood": [0.72, 0.50, 0.28],
    "Stone": [0.56, 0.58, 0.60],
    "Gold": [1.00, 0.78, 0.18],
    "Diam": [0.55, 0.92, 0.95],
    "Sapphire": [0.18, 0.42, 0.95],
}
PICKUP_SIZE = 0.35

# Ore cells: block template name -> the pickup it drops (its own kind).
ORES = ["Stone", "Gold", "Diam", "Sapphire"]

# What a crate may hold: drawn uniformly per pickup, so repeats weigh more.
CRATE_CONTENTS = ["Wood", "Wood", "Stone", "Stone", "Gold"]
CRATE_HALF = 0.45

# Tools: head colour per tier; the basic tools are of stone.
TIERS = {"": [0.56, 0.58, 0.60], "Iron": [0.86, 0.87, 0.90], "Gold": [1.00, 0.78, 0.18],
         "Diamond": [0.55, 0.92, 0.95]}
HANDLE = [0.45, 0.30, 0.15]


def rgb(c):
    return "#" + "".join(f"{round(v * 255):02x}" for v in c)


def cube(name, position, scale, colour):
    return {"name": name, "position": position, "scale": scale, "components": [
        {"type": "MeshRenderer", "mesh": "cube", "materials": [{"colors": [{"name": "_Color", "value": rgb(colour)}]}]}]}


def pickup(name, colour):
    return {"object": {
        "name": f"Pickup_{name}",
        "tag": "Pickup",
        "scale": PICKUP_SIZE,
        "components": [
            {"type": "Rigidbody", "mass": 1, "drag": 0.5, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.8},
            {"type": "Pickup", "blockType": name, "forcePower": 5},
            {"type": "MeshRenderer", "mesh": "cube",
             "materials": [{"colors": [{"name": "_Color", "value": rgb(colour)}]}]},
        ],
    }}


def ore(name):
    # The same cell as Blocks/<name> (collider, kind, look), made mineable.
    return {"object": {
        "name": name,
        "tag": "Breakable",
        "layer": 0,
        "components": [
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "Block", "blockType": name},
            {"type": "BlockRenderer", "look": name.lower()},
            {"type": "BreakableBlock", "breakType": "Pickaxe", "health": 3, "restoreDuration": 20,
             "pickup": {"template": f"Pickups/{name}"}},
        ],
    }}


def crate():
    boards, frame = [0.80, 0.58, 0.32], [0.55, 0.36, 0.18]
    pieces = []
    q = CRATE_HALF / 2
    for i, (x, y, z) in enumerate((x, y, z) for y in (q, 3 * q) for x in (-q, q) for z in (-q, q)):
        piece = cube(f"Piece_{i}", [x, y, z], CRATE_HALF * 0.95, boards if i % 3 else frame)
        piece["components"] += [{"type": "Rigidbody", "mass": 0.5, "drag": 0.2, "angularDrag": 0.2},
                                {"type": "BoxCollider", "size": [1, 1, 1]}]
        pieces.append(piece)
    return {"object": {
        "name": "Crate",
        "tag": "Breakable",
        "components": [
            {"type": "BoxCollider", "center": [0, CRATE_HALF, 0], "size": [2 * CRATE_HALF] * 3},
            {"type": "Box", "breakType": "Axe", "health": 3, "restoreDuration": 20, "objectToDrop": 5,
             "pickup": {"template": "Pickups/Wood"},
             "objectsPossibles": [{"template": f"Pickups/{n}"} for n in CRATE_CONTENTS],
             "model": {"ref": "Model"}, "fractures": {"ref": "Fractures"}},
        ],
        "children": [
            {"name": "Model", "position": [0, CRATE_HALF, 0],
             "components": [{"type": "MeshRenderer", "mesh": "crate"}]},
            {"name": "Fractures", "active": False, "children": pieces},
        ],
    }}


def tool(kind, tier):
    head = TIERS[tier]
    parts = [cube("Handle", [0, 0, 0.2], [0.06, 0.06, 0.6], HANDLE)]
    if kind == "Axe":
        parts.append(cube("Head", [0, 0.09, 0.42], [0.05, 0.22, 0.16], head))
    else:
        parts.append(cube("Head", [0, 0, 0.47], [0.06, 0.5, 0.07], head))
    return {"object": {"name": kind + tier, "children": parts}}


def effect(name, settings, lifetime):
    ps = {"type": "ParticleSystem"}
    ps.update(settings)
    return {"object": {"name": name, "components": [ps, {"type": "DestroyAfter", "seconds": lifetime}]}}


def sparks(colour_min, colour_max, count, speed):
    return {"duration": 0.3, "looping": False, "playOnAwake": True, "maxParticles": 40,
            "startLifetime": [0.15, 0.35], "startSpeed": speed, "startSize": [0.04, 0.08],
            "startColourMin": colour_min, "startColourMax": colour_max, "endSizeFactor": 0.3,
            "endAlphaFactor": 0.2, "gravityModifier": 0.6, "drag": 3, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": count}], "shape": "Sphere", "shapeRadius": 0.05}


def bits(colour):
    return {"duration": 0.5, "looping": False, "playOnAwake": True, "maxParticles": 40,
            "startLifetime": [0.5, 0.8], "startSpeed": [1.5, 3.0], "startSize": [0.06, 0.12],
            "startColourMin": [round(v * 0.8, 3) for v in colour] + [1], "startColourMax": colour + [1],
            "endSizeFactor": 0.5, "endAlphaFactor": 1, "gravityModifier": 1, "drag": 0.5,
            "rateOverTime": 0, "bursts": [{"time": 0, "count": 8}], "shape": "Hemisphere",
            "shapeRadius": 0.3, "square": True}


def files():
    out = {}
    for name, colour in PICKUPS.items():
        out[f"Pickups/{name}.json"] = pickup(name, colour)
    for name in ORES:
        out[f"Breakables/{name}.json"] = ore(name)
    out["Breakables/Crate.json"] = crate()
    for kind in ("Axe", "Pickaxe"):
        for tier in TIERS:
            out[f"Items/{kind}{tier}.json"] = tool(kind, tier)
    out["Effects/Hit.json"] = effect("Hit", sparks([1, 0.75, 0.25, 1], [1, 0.95, 0.7, 1], 10, [3, 6]), 1)
    out["Effects/BreakWood.json"] = effect("BreakWood", bits(PICKUPS["Wood"]), 1.5)
    out["Effects/BreakStone.json"] = effect("BreakStone", bits(PICKUPS["Stone"]), 1.5)
    out["Effects/Upgrade.json"] = effect("Upgrade", sparks([1, 0.85, 0.3, 1], [1, 1, 0.8, 1], 30, [1, 3]), 1.5)
    return out


def main():
    template_main("gen_gathering", __doc__.split("\n")[0], files, ASSETS)


if __name__ == "__main__":
    main()
