#!/usr/bin/env python3
"""Writes the four playable figures (assets/Characters/Character0..3.json).
Python 3 standard library only; the output is deterministic.

    scripts/gen_characters.py            write the files
    scripts/gen_characters.py --check    exit 1 if a file differs from what would be written

Every figure is the same body (a rigid body on a capsule, the fighter, the
animator, walking dust) with its own stats and its own look. The six movable
parts are child objects at their joints, where the built-in character meshes
are modelled ("character.body", "character.head", ...), so the animator's
poses turn them about the shoulder, the hip and the neck. A hidden "Bow"
sits where the left hand is when the arms are raised to aim.

Gathering and building: the inventory, the striking behaviour (its break
point a little in front of the feet, at the height of a block standing on
the ground), the tool controller (its pivot "Hand" in the right fist, so the
held tool follows the mining swing) and the build controller.

Combat: the bow (its arrows leave from "ArrowSpawn", at chest height a little
ahead of the capsule, and the figure's "Bow" is what it holds while the bow is
the tool in hand) and the automatic shove with its hit effect.

Looks: the shirt is the renderer's "_Color" (the tint), and it is also the
figure's playerColor, the colour a bot repaints with its own; skin, hair,
trousers and shoes recolour the character meshes ("_Skin", "_Hair",
"_Trousers", "_Shoes").
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated_files import write_or_check  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Characters")

# name, stats (as the game balances them), look
FIGURES = [
    ("Scout",
     {"speed": 4.0, "knockForce": 1.0, "knockResistance": 1.0, "breakDamages": 1.0, "breakRate": 0.5},
     {"shirt": "#3d7fe0", "skin": "#f6cda4", "hair": "#5c3a1e", "trousers": "#39456e", "shoes": "#2a1f19"}),
    ("Brawler",
     {"speed": 3.6, "knockForce": 1.3, "knockResistance": 1.3, "breakDamages": 1.0, "breakRate": 0.55},
     {"shirt": "#d9492f", "skin": "#c58c62", "hair": "#1e1612", "trousers": "#4a3b2c", "shoes": "#1b1512"}),
    ("Miner",
     {"speed": 3.8, "knockForce": 0.9, "knockResistance": 1.1, "breakDamages": 1.5, "breakRate": 0.4},
     {"shirt": "#e8b427", "skin": "#eab98f", "hair": "#a0522d", "trousers": "#5a5f66", "shoes": "#3b2a1d"}),
    ("Ranger",
     {"speed": 4.4, "knockForce": 1.1, "knockResistance": 0.8, "breakDamages": 0.9, "breakRate": 0.5,
      "followingArrows": 5.0},
     {"shirt": "#3f9e4a", "skin": "#8d5a3b", "hair": "#d8c27a", "trousers": "#6b4f2e", "shoes": "#2c2118"}),
]

# Joints of the built-in character meshes (metres above the feet).
JOINTS = {
    "Body": ([0, 0.62, 0], "character.body"),
    "Head": ([0, 1.2, 0], "character.head"),
    "ArmL": ([-0.34, 1.16, 0], "character.arm.left"),
    "ArmR": ([0.34, 1.16, 0], "character.arm.right"),
    "LegL": ([-0.12, 0.62, 0], "character.leg.left"),
    "LegR": ([0.12, 0.62, 0], "character.leg.right"),
}
# Which look colours each part's material carries.
PART_COLOURS = {
    "Body": [("_Color", "shirt")],
    "Head": [("_Skin", "skin"), ("_Hair", "hair")],
    "ArmL": [("_Color", "shirt"), ("_Skin", "skin")],
    "ArmR": [("_Color", "shirt"), ("_Skin", "skin")],
    "LegL": [("_Trousers", "trousers"), ("_Shoes", "shoes")],
    "LegR": [("_Trousers", "trousers"), ("_Shoes", "shoes")],
}
BOW_POSITION = [-0.34, 1.16, 0.56]
# The right fist, relative to the right arm's shoulder joint, holding the
# tool beside the arm, its handle tilted up from forward, so that the head
# shows beside the shoulder from behind.
HAND_POSITION = [0.12, -0.5, 0.02]
HAND_ROTATION = [-60, 0, 0]
# Where strikes land: ahead of the capsule's front (radius 0.35), inside a
# block, tree or crate that the figure walks up against.
BREAK_POINT = [0, 0.6, 0.6]
# Where arrows appear: ahead of the capsule's front, at chest height.
ARROW_SPAWN = [0, 1.15, 0.7]

# The aim indicator: UI units of its rect per metre on the ground (a full
# pull, 750 units, is an arrow of 6 m: long and broad enough to read from
# the round's high camera) and its paint, warm and half
# see-through so that it reads on grass, sand, snow and water alike.
AIM_UNITS_PER_METRE = 120
AIM_COLOUR = "#ff9a1fd9"

GATHERING = [
    {"type": "Inventory"},
    {"type": "BreakBehaviour", "breakPoint": {"ref": "BreakPoint"}, "fxHit": {"template": "Effects/Hit"},
     "items": [{"breakType": "Axe", "fxBreak": {"template": "Effects/BreakWood"}},
               {"breakType": "Pickaxe", "fxBreak": {"template": "Effects/BreakStone"}}]},
    {"type": "ItemController", "itemPivot": {"ref": "ArmR/Hand"}, "fxUpgrade": {"template": "Effects/Upgrade"}},
    {"type": "BuildController"},
]

COMBAT = [
    {"type": "BowController", "spawn": {"ref": "ArrowSpawn"}, "bowModel": {"ref": "Bow"}},
    {"type": "Melee", "force": 6, "fxHit": {"template": "Effects/Hit"}},
]

DUST = {
    "type": "ParticleSystem",
    "duration": 1,
    "looping": True,
    "playOnAwake": False,
    "maxParticles": 60,
    "startLifetime": [0.35, 0.6],
    "startSpeed": [0.3, 0.8],
    "startSize": [0.08, 0.16],
    "startColourMin": [0.62, 0.55, 0.45, 0.55],
    "startColourMax": [0.78, 0.7, 0.58, 0.75],
    "endSizeFactor": 1.8,
    "endAlphaFactor": 0,
    "gravityModifier": -0.05,
    "drag": 2.5,
    "rateOverTime": 14,
    "shape": "Hemisphere",
    "shapeRadius": 0.2,
}


def renderer(mesh, colours):
    return {"type": "MeshRenderer", "mesh": mesh,
            "materials": [{"colors": [{"name": n, "value": v} for n, v in colours]}]}


def figure(name, stats, look):
    character = {"type": "Character", "playerColor": look["shirt"]}
    character.update(stats)
    character["fxWalk"] = {"ref": "Dust"}
    character["tName"] = {"ref": "Label/Name"}
    children = []
    for part, (position, mesh) in JOINTS.items():
        colours = [(prop, look[key]) for prop, key in PART_COLOURS[part]]
        node = {"name": part, "position": position, "components": [renderer(mesh, colours)]}
        if part == "ArmR":
            node["children"] = [{"name": "Hand", "position": HAND_POSITION, "rotation": HAND_ROTATION}]
        children.append(node)
    children.append({"name": "Bow", "active": False, "position": BOW_POSITION,
                     "components": [renderer("bow", [])]})
    children.append({"name": "BreakPoint", "position": BREAK_POINT})
    children.append({"name": "ArrowSpawn", "position": ARROW_SPAWN})
    children.append({"name": "Dust", "position": [0, 0.05, -0.2], "components": [DUST]})
    # The name above the head: a small world-space panel that keeps facing the camera.
    children.append({"name": "Label", "position": [0, 2.35, 0], "components": [
        {"type": "Canvas", "mode": "WorldSpace", "worldSize": [3, 0.5], "unitsPerMetre": 100},
        {"type": "LookAtCamera"}],
        "children": [{"name": "Name", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "UiText", "text": "", "fontSize": 34, "align": "Center", "verticalAlign": "Middle",
             "bold": True, "colour": "#ffffff", "raycastTarget": False}]}]})
    # Where the score pop-up ("+1 Kill") appears above the head.
    # UI_Score fades the label in and out; it starts transparent and empty.
    children.append({"name": "Score", "position": [0, 2.9, 0], "components": [
        {"type": "Canvas", "mode": "WorldSpace", "worldSize": [3, 0.6], "unitsPerMetre": 100},
        {"type": "LookAtCamera"},
        {"type": "UI_Score", "text": {"ref": "Score/Text"}}],
        "children": [{"name": "Text", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "UiText", "text": "", "fontSize": 44, "align": "Center", "verticalAlign": "Middle",
             "bold": True, "colour": "#ffd23f", "raycastTarget": False}]}]})
    # The aim indicator, lying flat under the figure while the aim stick is held:
    # a see-through arrow from the feet, as long as the aim is strong. Its rect
    # (pivot at the feet) is what the aim sets; the shaft and head follow it.
    aim_paint = {"colors": [{"name": "_Color", "value": AIM_COLOUR}], "renderQueue": 3000}
    children.append({"name": "AimArrow", "active": False, "position": [0, 0.06, 0], "components": [
        {"type": "RectTransform", "pivot": [0, 0.5], "sizeDelta": [0, 100]},
        {"type": "AimIndicator", "shaft": {"ref": "AimArrow/Shaft"}, "head": {"ref": "AimArrow/Head"},
         "unitsPerMetre": AIM_UNITS_PER_METRE}],
        "children": [
            {"name": "Shaft", "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [aim_paint]}]},
            {"name": "Head", "components": [{"type": "MeshRenderer", "mesh": "wedge", "materials": [aim_paint]}]}]})
    return {"object": {
        "name": name,
        "tag": "Player",
        "components": [
            {"type": "Rigidbody", "mass": 1, "drag": 0, "angularDrag": 0.05,
             "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8, "friction": 0},
            character,
            {"type": "Animator", "controller": "Figure"},
            {"type": "SoundAnimation"},
            {"type": "ShootController", "arrowRect": {"ref": "AimArrow"}},
            {"type": "BlobShadow", "radius": 0.5, "strength": 0.5},
        ] + GATHERING + COMBAT,
        "children": children,
    }}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the files; write nothing")
    args = parser.parse_args()
    docs = {os.path.join(OUT, f"Character{i}.json"): json.dumps(figure(name, stats, look), indent=1) + "\n"
            for i, (name, stats, look) in enumerate(FIGURES)}
    write_or_check("gen_characters", docs, args.check)
    if not args.check:
        for i, (name, _, _) in enumerate(FIGURES):
            print(f"{os.path.join(OUT, f'Character{i}.json')}: {name}")


if __name__ == "__main__":
    main()
