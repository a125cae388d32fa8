#!/usr/bin/env python3
"""Writes the combat and wildlife content: the four arrow kinds
(assets/Arrows), the anvil (assets/Props/Anvil.json), the bear, the hive,
the bee and the chicken (assets/Wildlife). Python 3 standard library only; the output is
deterministic.

    scripts/gen_combat.py            write the files
    scripts/gen_combat.py --check    exit 1 if a file differs from what would be written

Arrows: a light rigid body under gravity, a thin trigger box along the shaft,
the built-in "arrow" model with a tinted tip of its material, an inactive
wider catch ("CollisionBonus", switched on for the player's arrows: a flat
box, so that it does not make arrows stick higher above the ground) and an
inactive trail for homing arrows. Speed and push rise with the material;
diamond arrows go through breakables and never stick.

The anvil: its model, a solid box the figures bump into, and a trigger zone
around it that opens the crafting menu when the player's figure walks in.

The bear: the built-in bear parts at their joints (the animator moves them
by name), a rigid body that only turns under the bear's own control, one
solid box that meets the figures and catches the arrows' triggers. A bear
instanced on a map gets its roaming points as a child called "Points".

The hive: a kinematic body holding a stack of tinted cubes, origin 0.4
below the leaf it hangs from (scripts/gen_maps.py puts it there), the solid
box on the intact model so that it goes with it, and eight hidden pieces
with rigid bodies for the burst. The bee: the built-in bee figure on a body
without gravity and a trigger sphere that stings.

The chicken: a small figure of tinted cubes; the catalogue lists it, the
maps do not place it yet.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated_files import template_main  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

# kind: (speed in units per second, push, invincible, tip colour)
ARROWS = {
    "Wood": (20.0, 12.0, False, [0.45, 0.30, 0.16]),
    "Stone": (22.0, 15.0, False, [0.56, 0.58, 0.60]),
    "Gold": (25.0, 19.0, False, [1.00, 0.78, 0.18]),
    "Diamond": (28.0, 24.0, True, [0.55, 0.92, 0.95]),
}
ARROW_LIFETIME = 6


def rgb(c):
    return "#" + "".join(f"{round(v * 255):02x}" for v in c)


def tinted(mesh, colour):
    return {"type": "MeshRenderer", "mesh": mesh, "materials": [{"colors": [{"name": "_Color", "value": rgb(colour)}]}]}


def cube(name, position, scale, colour):
    return {"name": name, "position": position, "scale": scale, "components": [tinted("cube", colour)]}


TRAIL = {
    "type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": True, "maxParticles": 40,
    "startLifetime": [0.2, 0.35], "startSpeed": [0.0, 0.2], "startSize": [0.05, 0.09],
    "startColourMin": [1.0, 0.95, 0.6, 0.8], "startColourMax": [1.0, 1.0, 0.9, 1.0],
    "endSizeFactor": 0.2, "endAlphaFactor": 0, "gravityModifier": 0, "drag": 1, "rateOverTime": 60,
    "shape": "Sphere", "shapeRadius": 0.02,
}


def arrow(kind):
    speed, force, invincible, tip = ARROWS[kind]
    return {"object": {
        "name": f"Arrow_{kind}",
        "components": [
            {"type": "Rigidbody", "mass": 0.1, "drag": 0, "angularDrag": 0, "useGravity": True,
             "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
            {"type": "BoxCollider", "isTrigger": True, "size": [0.12, 0.12, 0.7]},
            {"type": "Arrow", "speed": speed, "force": force, "invincible": invincible,
             "lifeTime": ARROW_LIFETIME, "fxHit": {"template": "Effects/Hit"},
             "collisionBonus": {"ref": "CollisionBonus"}, "followTrail": {"ref": "Trail"}},
        ],
        "children": [
            {"name": "Model", "components": [{"type": "MeshRenderer", "mesh": "arrow"}]},
            cube("Tip", [0, 0, 0.315], [0.1, 0.1, 0.08], tip),
            {"name": "CollisionBonus", "active": False,
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.2, 0.3, 0.9]}]},
            {"name": "Trail", "active": False, "position": [0, 0, -0.3], "components": [TRAIL]},
        ],
    }}


def anvil():
    return {"object": {
        "name": "Anvil",
        "components": [
            {"type": "BoxCollider", "center": [0, 0.36, 0], "size": [1.0, 0.72, 0.5]},
            # The crafting zone: about one cell around the anvil, above the ground.
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0], "size": [2.6, 1.8, 2.6]},
            {"type": "Anvil"},
        ],
        "children": [{"name": "Model", "components": [{"type": "MeshRenderer", "mesh": "anvil"}]}],
    }}


# The bear's parts: object name (the animator's part names), mesh, joint.
# The four legs are one mesh; naming it once lets them draw together.
BEAR_PARTS = [
    ("Body", "bear.body", [0, 0.5, 0]),
    ("Head", "bear.head", [0, 1.05, 0.62]),
    ("LegFL", "bear.leg.fl", [-0.27, 0.5, 0.45]),
    ("LegFR", "bear.leg.fl", [0.27, 0.5, 0.45]),
    ("LegBL", "bear.leg.fl", [-0.27, 0.5, -0.45]),
    ("LegBR", "bear.leg.fl", [0.27, 0.5, -0.45]),
]


def bear():
    return {"object": {
        "name": "Bear",
        "components": [
            {"type": "Rigidbody", "mass": 3, "drag": 0, "angularDrag": 0.05,
             "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
            {"type": "BoxCollider", "center": [0, 0.68, 0.1], "size": [0.9, 1.36, 1.7], "friction": 0},
            {"type": "Animator", "controller": "Bear"},
            {"type": "Bear", "travelTime": 2, "speedRun": 3},
            {"type": "BlobShadow", "radius": 0.9, "strength": 0.5},
        ],
        "children": [{"name": n, "position": p, "components": [{"type": "MeshRenderer", "mesh": m}]}
                     for n, m, p in BEAR_PARTS],
    }}


# The hive's layers, top to bottom: (centre height, width, height, colour).
HONEY, HONEY_LIGHT, HONEY_DARK = [0.93, 0.66, 0.16], [0.99, 0.80, 0.33], [0.70, 0.43, 0.09]
HIVE_LAYERS = [
    (0.16, 0.42, 0.14, HONEY_LIGHT),
    (0.02, 0.60, 0.14, HONEY),
    (-0.13, 0.68, 0.16, HONEY_DARK),
    (-0.29, 0.60, 0.16, HONEY),
    (-0.42, 0.38, 0.10, HONEY_LIGHT),
]
HIVE_PIECE = 0.3  # edge of each of the eight pieces, in a 2 x 2 x 2 stack


def hive():
    model = [cube("Stalk", [0, 0.315, 0], [0.08, 0.17, 0.08], [0.40, 0.27, 0.13])]
    model += [cube(f"Layer_{i}", [0, y, 0], [w, h, w], c) for i, (y, w, h, c) in enumerate(HIVE_LAYERS)]
    # The way in faces south, towards the round's camera.
    model.append(cube("Entrance", [0, -0.29, -0.305], [0.16, 0.09, 0.02], [0.18, 0.10, 0.04]))
    pieces = []
    for i, (x, y, z) in enumerate((x, y, z) for y in (-0.28, 0.04) for x in (-0.16, 0.16) for z in (-0.16, 0.16)):
        piece = cube(f"Piece_{i}", [x, y, z], HIVE_PIECE, HONEY if i % 2 else HONEY_DARK)
        piece["components"] += [{"type": "Rigidbody", "mass": 0.5, "drag": 0.2, "angularDrag": 0.2},
                                {"type": "BoxCollider", "size": [1, 1, 1]}]
        pieces.append(piece)
    return {"object": {
        "name": "Hive",
        "components": [
            {"type": "Rigidbody", "mass": 1, "isKinematic": True,
             "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
            {"type": "Hive", "beeTemplate": {"template": "Wildlife/Bee"}, "rb": {"ref": "."},
             "normalModel": {"ref": "Model"}, "fracModel": {"ref": "Pieces"}, "beesNb": 5},
        ],
        "children": [
            {"name": "Model",
             "components": [{"type": "BoxCollider", "center": [0, -0.12, 0], "size": [0.66, 0.7, 0.66]}],
             "children": model},
            {"name": "Pieces", "active": False, "children": pieces},
        ],
    }}


def bee():
    return {"object": {
        "name": "Bee",
        "components": [
            {"type": "Rigidbody", "mass": 0.1, "drag": 0, "angularDrag": 0, "useGravity": False,
             "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.25},
            {"type": "Bee", "speedRun": 12},
        ],
        "children": [{"name": "Model", "scale": 1.3, "components": [{"type": "MeshRenderer", "mesh": "bee"}]}],
    }}


def chicken():
    white, red, beak, legs = [0.96, 0.95, 0.92], [0.85, 0.15, 0.12], [1.0, 0.65, 0.1], [0.95, 0.6, 0.15]
    return {"object": {
        "name": "Chicken",
        "components": [
            {"type": "Rigidbody", "mass": 0.5, "freezeRotationX": True, "freezeRotationY": True,
             "freezeRotationZ": True},
            {"type": "BoxCollider", "center": [0, 0.3, 0], "size": [0.35, 0.6, 0.45]},
            {"type": "BlobShadow", "radius": 0.3, "strength": 0.4},
        ],
        "children": [
            cube("Body", [0, 0.3, 0], [0.32, 0.28, 0.4], white),
            cube("Head", [0, 0.55, 0.16], [0.2, 0.24, 0.18], white),
            cube("Comb", [0, 0.7, 0.16], [0.06, 0.08, 0.12], red),
            cube("Beak", [0, 0.55, 0.28], [0.08, 0.06, 0.08], beak),
            cube("LegL", [-0.08, 0.08, 0], [0.04, 0.16, 0.04], legs),
            cube("LegR", [0.08, 0.08, 0], [0.04, 0.16, 0.04], legs),
        ],
    }}


def files():
    out = {f"Arrows/{kind}.json": arrow(kind) for kind in ARROWS}
    out["Props/Anvil.json"] = anvil()
    out["Wildlife/Bear.json"] = bear()
    out["Wildlife/Hive.json"] = hive()
    out["Wildlife/Bee.json"] = bee()
    out["Wildlife/Chicken.json"] = chicken()
    return out


def main():
    template_main("gen_combat", __doc__.split("\n")[0], files, ASSETS)


if __name__ == "__main__":
    main()
