#!/usr/bin/env python3
"""Writes the block templates (assets/Blocks/*.json) and the five islands
(assets/Maps/Map0..Map4.json). Python 3 standard library only; the output is
deterministic, so re-running it on unchanged code changes no file.

    scripts/gen_maps.py            write everything
    scripts/gen_maps.py --check    only build and validate, print the counts

Space and grid. x is right (east), z forward (north), y up. Every block is a
unit cell centred on integer x and z; the walkable ground's top faces are at
height 0, so ground cells are centred at y = -0.5 and anything standing on the
ground (tree trunks, ore blocks, rocks) starts at y = 0.5. The map's origin is
the island's centre; the player enters at (0, 0.5, -36), on a small home islet
at the southern end. Cells are written with the "BlockLayers" generator (rows
along z, columns along x, layers upwards: see src/flow/BlockLayers.h).

Each island is checked before it is written: no enclosed holes or one-cell
notches in the ground, every islet within 2 to 5 cells of other land and all
land reachable by bridging, every spawn point, prop and roaming point on free
ground, and a block count within the budget below.
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated_files import write_or_check  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

MIN_BLOCKS, MAX_BLOCKS = 1500, 3500
PLAYER_SPAWN = (0, -36)
# The tutorial: how many hints the game menu has (src/ui/MenuLayout.cpp), the
# arrow kinds a step may wait for, and the height of a walk-in step's volume
# above the ground's top, from 0.5 up (clear of the build and hole probes);
# across, a volume spans the cells its step names.
HINT_COUNT = 6
# Open sea round the home islet from the second island on, where every
# opponent starts with wood and arrows: wide enough that a first crossing
# runs out of blocks farther from the player than a bow shoots (10), so the
# first push comes after a gathering trip rather than seconds after Play.
# The home islet has two trees to bridge it with.
HOME_MOAT = 22
# How far north of the centre the ring of the bots' spawn points lies.
SPAWN_NORTH = 8
ARROW_TYPES = ("Wood", "Stone", "Gold", "Diamond")
STEP_HEIGHT = 2.0

# ---------------------------------------------------------------------------
# Block templates: name -> (BlockType, collision layer, palette character).
# Layers 11 to 14 are the footstep grounds (wood, stone, sand, snow); any
# other layer sounds like grass. Wood and Stone are also what building lays,
# so a built bridge sounds like the planks or rock it is made of.
#
# One template per BlockType, then the ground looks. A ground look carries a
# Block with the closest BlockType: Grass and Dirt are soil, closest to Wood
# (plant matter, and what a figure standing there gathers first); Planks are
# Wood; StoneGround and Snow (snow over rock) are Stone; Sand is Sandstone;
# Water is Sapphire (the blue one); Leaves are Fruit, the block that trees
# carry besides their trunk. Water is a shallow pond the figures wade
# through, on its own layer 4 so that later code can tell it from grass.
# A cell's look follows from its template name, which matches the
# renderer's block looks (Grass, Sand, Snow, Dirt, Leaves and the ten types).
BLOCKS = {
    "Wood": ("Wood", 11, "w"),
    "Stone": ("Stone", 12, "s"),
    "Gold": ("Gold", 0, "g"),
    "WoodWhite": ("WoodWhite", 0, "h"),
    "Cactus": ("Cactus", 0, "c"),
    "Sandstone": ("Sandstone", 0, "a"),
    "Sapphire": ("Sapphire", 0, "p"),
    "Fruit": ("Fruit", 0, "f"),
    "WoodSavana": ("WoodSavana", 0, "v"),
    "Diam": ("Diam", 0, "d"),
    "Grass": ("Wood", 0, "G"),
    "Dirt": ("Wood", 0, "D"),
    "Leaves": ("Fruit", 0, "L"),
    "Planks": ("Wood", 11, "P"),
    "StoneGround": ("Stone", 12, "R"),
    "Sand": ("Sandstone", 13, "S"),
    "Snow": ("Stone", 14, "N"),
    "Water": ("Sapphire", 4, "W"),
}
CHAR_TO_BLOCK = {c: name for name, (_, _, c) in BLOCKS.items()}
assert len(CHAR_TO_BLOCK) == len(BLOCKS), "palette characters must be unique"

# Templates of the single breakable cells that stand on the ground in
# clusters (Stone, Gold, Diam, Sapphire): the plain block's look and collider
# plus the breaking behaviour and the "Breakable" tag (scripts/gen_gathering.py).
ORE_TEMPLATES = "Breakables/"
# Every crate is a copy of this template (scripts/gen_gathering.py).
CRATE_TEMPLATE = "Breakables/Crate"
# Anvils, bears and hives are copies of these (scripts/gen_combat.py); a
# bear's roaming points are its child "Points"; a hive's origin sits 0.4
# below the leaf it hangs from.
ANVIL_TEMPLATE = "Props/Anvil"
BEAR_TEMPLATE = "Wildlife/Bear"
HIVE_TEMPLATE = "Wildlife/Hive"
# What a tree's trunk cells are, and so which of its blocks yield pickups.
TRUNK_TYPES = {"w": "Wood", "h": "WoodWhite", "v": "WoodSavana", "c": "Cactus"}
# Every tree yields wood, whatever its trunk: it is what bridges are built of.
TREE_PICKUP = "Pickups/Wood"

# What lies under each top look at the island's thick edges.
UNDER = {"G": "D", "D": "D", "S": "a", "N": "R", "R": "R", "W": "S", "P": None}
# Thickness of the ground by distance to the shore (1 = shore cell).
DEPTH_BY_SHORE_DISTANCE = {1: 3, 2: 2}


def block_template(name):
    block_type, layer, _ = BLOCKS[name]
    return {"object": {
        "name": name,
        "layer": layer,
        "components": [
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "Block", "blockType": block_type},
            # Drawn in the island's block world; the look is the template's name.
            {"type": "BlockRenderer", "look": name.lower()},
        ],
    }}


# ---------------------------------------------------------------------------
# Trees: cells relative to the trunk's foot, as (dx, layer, dz) -> char, where
# layer 0 is the cell standing on the ground. The tree's direct children are
# its blocks; leaves use the Leaves look (a Fruit block), a fruit tree mixes
# in Fruit cells.

def _disc(r):
    return [(dx, dz) for dx in range(-r, r + 1) for dz in range(-r, r + 1) if dx * dx + dz * dz <= r * r + r]


def _plus():
    return [(0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)]


def _square(r):
    return [(dx, dz) for dx in range(-r, r + 1) for dz in range(-r, r + 1)]


def tree_cells(kind, rng):
    cells = {}

    def trunk(char, height, start=0):
        for y in range(start, start + height):
            cells[(0, y, 0)] = char

    def crown(layer, shape, char="L"):
        for dx, dz in shape:
            cells.setdefault((dx, layer, dz), char)

    if kind in ("oak", "fruit"):
        trunk("w", 3)
        crown(2, _square(1))
        crown(3, _square(1))
        crown(4, _plus())
        if kind == "fruit":
            for dx, dz in rng.sample([(1, 1), (-1, 1), (1, -1), (-1, -1)], 2):
                cells[(dx, 2, dz)] = "f"
    elif kind == "birch":
        trunk("h", 4)
        crown(3, _plus())
        crown(4, _square(1))
        crown(5, [(0, 0)])
    elif kind == "spruce":
        trunk("w", 2)
        crown(2, _square(1))
        crown(3, _plus())
        crown(4, [(0, 0)])
        cells[(0, 5, 0)] = "N"  # a snow cap
    elif kind == "savana":
        trunk("v", 3)
        crown(3, _square(1) + [(2, 0), (-2, 0), (0, 2), (0, -2)])
    elif kind == "palm":
        trunk("v", 4)
        crown(4, _plus())
        for dx, dz in ((2, 0), (-2, 0), (0, 2), (0, -2)):
            cells[(dx, 3, dz)] = "L"
    elif kind == "cactus":
        height = rng.choice((3, 4))
        trunk("c", height)
        side = rng.choice(((1, 0), (-1, 0), (0, 1), (0, -1)))
        cells[(side[0], 1, side[1])] = "c"
        cells[(side[0], 2, side[1])] = "c"
    else:
        raise ValueError(kind)
    return cells


def crown_top(cells):
    """World height of the highest face above the trunk."""
    return max(y for (dx, y, dz) in cells if dx == 0 and dz == 0) + 1


# ---------------------------------------------------------------------------
# Island construction

class Island:
    def __init__(self, index, name, top, seed):
        self.index = index
        self.name = name
        self.top = top
        self.rng = random.Random(seed)
        self.ground = {}       # (x, z) -> top char
        self.piece = {}        # (x, z) -> piece name
        self.posts = set()     # deck cells with wooden posts under them
        self.raised = {}       # (x, z) -> chars from y = 0.5 upwards
        self.raised_groups = []  # (name, set of cells)
        self.ores = []         # (name, {(x, z): char})
        self.trees = []        # (x, z, cells)
        self.occupied = {}     # (x, z) -> what stands there
        self.solid = {}        # (x, y, z) -> what fills that cell above the ground
        self.crates, self.anvils = [], []
        self.bears = []        # ((x, z), [(x, z), ...])
        self.hives, self.birds = [], []
        self.tree_birds = {}  # tree index -> index of the bird perched on it
        self.tree_hives = {}  # tree index -> index of the hive hanging from it
        self.steps = []        # (x, y, z)
        self.spawns = []
        self.home_gap = None   # open sea between the home islet and the rest (moat)

    # --- ground --------------------------------------------------------------
    def blob(self, piece, cx, cz, rx, rz, top=None, wobble=0.1):
        """A star-shaped, gently wobbling ellipse: never has holes."""
        top = top or self.top
        phases = [self.rng.uniform(0, 2 * math.pi) for _ in range(3)]
        for x in range(int(cx - rx * 1.3) - 1, int(cx + rx * 1.3) + 2):
            for z in range(int(cz - rz * 1.3) - 1, int(cz + rz * 1.3) + 2):
                dx, dz = (x - cx) / rx, (z - cz) / rz
                a = math.atan2(dz, dx)
                r = 1 + wobble * (math.sin(2 * a + phases[0]) * 0.5 + math.sin(3 * a + phases[1]) * 0.3 +
                                  math.sin(5 * a + phases[2]) * 0.2)
                if dx * dx + dz * dz <= r * r:
                    self.set_ground(piece, x, z, top)

    def rect(self, piece, x0, z0, x1, z1, top=None):
        for x in range(x0, x1 + 1):
            for z in range(z0, z1 + 1):
                self.set_ground(piece, x, z, top or self.top)

    def set_ground(self, piece, x, z, top):
        self.ground[(x, z)] = top
        self.piece.setdefault((x, z), piece)

    def paint(self, cx, cz, r, top, only=None):
        """Changes the top look of existing ground within radius r."""
        for (x, z) in list(self.ground):
            if (x - cx) ** 2 + (z - cz) ** 2 <= r * r and (only is None or self.ground[(x, z)] in only):
                self.ground[(x, z)] = top

    def carve(self, x0, z0, x1, z1):
        for x in range(x0, x1 + 1):
            for z in range(z0, z1 + 1):
                self.ground.pop((x, z), None)
                self.piece.pop((x, z), None)

    def moat(self, gap):
        """Opens `gap` rows of sea north of the home islet, so that whoever
        comes for the player there must first gather what bridges them: an
        opponent cannot simply walk over within seconds of the start."""
        north = max(z for (x, z), p in self.piece.items() if p == "Home")
        for (x, z) in list(self.ground):
            if north < z < north + gap and self.piece[(x, z)] != "Home":
                self.carve(x, z, x, z)
        self.home_gap = gap

    def ford(self):
        """A small islet in the middle of the moat with a tree and an anvil:
        whoever crosses runs out of blocks about here, farther from the
        player than a bow shoots, and can gather and craft here before the
        last stretch instead of walking all the way back."""
        self.blob("Ford", 0, -20, 3, 3, wobble=0)
        self.ford_at = (0, -20)

    def ford_camp(self, trees=("oak", "oak"), side=1, stone=3):
        """The ford's two trees (the island's own kinds), its stone and its
        anvil: enough within reach of the last stretch to bridge it and to
        craft arrows there. `side` mirrors the camp, so that each island
        opens on a scene of its own."""
        x, z = self.ford_at
        self.tree(trees[0], x + 2 * side, z + 1)
        self.tree(trees[1], x - 2 * side, z + 1)
        self.anvil(x - side, z - 2)
        self.ore("s", x + side, z + 2, stone)
        self.crate(x + 2 * side, z - 1)

    def fill_notches(self):
        """Tidies the shores: one-cell spikes go (nobody can stand on them),
        and one-cell notches are filled (they are holes to trip into)."""
        changed = True
        while changed:
            changed = False
            for (x, z) in list(self.ground):
                near = [(x + 1, z), (x - 1, z), (x, z + 1), (x, z - 1)]
                if sum(self.piece.get(n) == self.piece[(x, z)] for n in near) <= 1:
                    self.carve(x, z, x, z)
                    changed = True
        changed = True
        while changed:
            changed = False
            xs = [x for x, _ in self.ground]
            zs = [z for _, z in self.ground]
            for x in range(min(xs), max(xs) + 1):
                for z in range(min(zs), max(zs) + 1):
                    if (x, z) in self.ground:
                        continue
                    near = [(x + 1, z), (x - 1, z), (x, z + 1), (x, z - 1)]
                    land = [n for n in near if n in self.ground]
                    if len(land) >= 3 and len({self.piece[n] for n in land}) == 1:
                        self.ground[(x, z)] = self.ground[land[0]]
                        self.piece[(x, z)] = self.piece[land[0]]
                        changed = True

    # --- things on the ground ------------------------------------------------
    def free(self, x, z, margin=0):
        for dx in range(-margin, margin + 1):
            for dz in range(-margin, margin + 1):
                c = (x + dx, z + dz)
                if c not in self.ground or c in self.occupied or self.ground[c] == "W":
                    return False
        return True

    def occupy(self, x, z, what):
        if (x, z) not in self.ground:
            fail(self, f"{what} at ({x}, {z}) is not on ground")
        if (x, z) in self.occupied:
            fail(self, f"{what} at ({x}, {z}) overlaps {self.occupied[(x, z)]}")
        self.occupied[(x, z)] = what

    def solidify(self, cells, what):
        for c in cells:
            if c in self.solid:
                fail(self, f"{what} and {self.solid[c]} both fill the cell {c}")
            self.solid[c] = what

    def tree(self, kind, x, z, bird=False, hive=False):
        cells = tree_cells(kind, self.rng)
        self.solidify({(x + dx, y, z + dz) for (dx, y, dz) in cells}, f"tree {len(self.trees)}")
        self.occupy(x, z, f"tree {len(self.trees)}")
        for (dx, y, dz) in cells:
            if y < 2 and (dx, dz) != (0, 0):  # low branches (cactus arms) block walking too
                self.occupy(x + dx, z + dz, f"tree {len(self.trees)}")
        self.trees.append((x, z, cells))
        if bird:
            # The tree sends its bird off when it is first struck.
            self.tree_birds[len(self.trees) - 1] = len(self.birds)
            self.birds.append((x, crown_top(cells), z))
        if hive:
            # Under the crown, beside the trunk: the lowest leaf there is its roof.
            # The south side first: the round's camera looks north, and a hive
            # under any other side hides behind the crown's southern leaves.
            side = next(((dx, dz) for dx, dz in ((0, -1), (1, 0), (-1, 0), (0, 1))
                         if any((dx, y, dz) in cells for y in range(2, 6))), None)
            if side is None:
                fail(self, f"the tree at ({x}, {z}) has no crown to hang a hive from")
            roof = min(y for (dx, y, dz) in cells if (dx, dz) == side)
            if (x + side[0], roof - 1, z + side[1]) in self.solid:
                fail(self, f"no room under the crown of the tree at ({x}, {z}) for a hive")
            # The tree drops its hive when it is first struck.
            self.tree_hives[len(self.trees) - 1] = len(self.hives)
            self.hives.append((x + side[0], roof - 0.4, z + side[1]))

    def ore(self, char, x, z, n):
        """A compact cluster of n single breakable cells around (x, z)."""
        cluster = {}
        frontier = [(x, z)]
        while len(cluster) < n and frontier:
            c = frontier.pop(self.rng.randrange(len(frontier)))
            if c in cluster or not self.free(*c):
                continue
            cluster[c] = char
            frontier += [(c[0] + 1, c[1]), (c[0] - 1, c[1]), (c[0], c[1] + 1), (c[0], c[1] - 1)]
        if len(cluster) < n:
            fail(self, f"no room for {n} {CHAR_TO_BLOCK[char]} cells at ({x}, {z})")
        name = f"{CHAR_TO_BLOCK[char]}_{len(self.ores)}"
        for c in cluster:
            self.occupy(*c, name)
        self.solidify({(c[0], 0, c[1]) for c in cluster}, name)
        self.ores.append((name, cluster))

    def rock(self, cx, cz, radius, height, body, cap=None):
        """A stepped mound standing on the ground: narrower as it rises."""
        cells = set()
        for x in range(cx - radius, cx + radius + 1):
            for z in range(cz - radius, cz + radius + 1):
                d = max(abs(x - cx), abs(z - cz))
                h = min(height, radius - d + 1)
                if h <= 0 or (x, z) not in self.ground:
                    continue
                column = [body] * h
                if cap:
                    column[-1] = cap  # every step of the mound is capped
                self.raised[(x, z)] = column
                self.solidify({(x, y, z) for y in range(h)}, "rock")
                self.occupy(x, z, "rock")
                cells.add((x, z))
        self.raised_groups.append((f"Rock_{len(self.raised_groups)}", cells))

    def mesa(self, x0, z0, x1, z1, height, body):
        cells = set()
        for x in range(x0, x1 + 1):
            for z in range(z0, z1 + 1):
                if (x, z) not in self.ground:
                    continue
                edge = x in (x0, x1) or z in (z0, z1)
                column = [body] * (max(1, height - 1) if edge else height)
                self.raised[(x, z)] = column
                self.solidify({(x, y, z) for y in range(len(column))}, "rock")
                self.occupy(x, z, "rock")
                cells.add((x, z))
        self.raised_groups.append((f"Rock_{len(self.raised_groups)}", cells))

    def crate(self, x, z):
        self.occupy(x, z, "crate")
        self.crates.append((x, z))

    def anvil(self, x, z):
        self.occupy(x, z, "anvil")
        self.anvils.append((x, z))

    def bear(self, x, z, points):
        for p in [(x, z)] + points:
            if not self.free(*p):
                fail(self, f"bear roaming point {p} is not free ground")
        for a in [(x, z)] + points:
            for b in points:
                if a != b and not self.clear_path(a, b):
                    fail(self, f"the bear's walk from {a} to {b} is blocked")
        self.bears.append(((x, z), points))

    def clear_path(self, a, b):
        steps = max(abs(b[0] - a[0]), abs(b[1] - a[1])) * 3
        for i in range(steps + 1):
            t = i / max(steps, 1)
            c = (round(a[0] + (b[0] - a[0]) * t), round(a[1] + (b[1] - a[1]) * t))
            if c not in self.ground or (c in self.occupied and self.occupied[c] != "spawn"):
                return False
        return True

    def step(self, x, z, hint=-1, delay=0.0, volume=None, breaks=None, arrow=None):
        """One tutorial step at (x, z), in chain order. It ends when a character
        walks into its volume (the cells x0..x1, z0..z1: a band across the
        path, so that nobody passes beside it), when the tree or ore cell at
        the cell `breaks` is broken, or when the player's selected arrow kind
        is `arrow`; `hint` indexes the game menu's hints (-1: none), shown
        `delay` seconds after the step starts, which is also the wait before
        the next one. A step with a volume stands at the volume's centre."""
        at = (x, 0.0, z)
        if volume:
            x0, z0, x1, z1 = volume
            at = ((x0 + x1) / 2, 0.0, (z0 + z1) / 2)
        self.steps.append({"at": at, "hint": hint, "delay": delay, "volume": volume,
                           "breaks": breaks, "arrow": arrow})

    def check_steps(self):
        for k, s in enumerate(self.steps):
            if not (s["volume"] or s["breaks"] or s["arrow"]):
                fail(self, f"tutorial step {k} has no way to end")
            if not -1 <= s["hint"] < HINT_COUNT:
                fail(self, f"tutorial step {k} names hint {s['hint']}; the game menu has {HINT_COUNT}")
            if s["arrow"] is not None and s["arrow"] not in ARROW_TYPES:
                fail(self, f"tutorial step {k} waits for an unknown arrow kind {s['arrow']}")
            if s["breaks"] is not None:
                self.break_ref(k, s["breaks"])
            if s["volume"]:
                # The volume stands on ground only: over the sea it would read
                # as ground to the bots' hole test and block bridging there.
                x0, z0, x1, z1 = s["volume"]
                if x0 > x1 or z0 > z1:
                    fail(self, f"tutorial step {k}'s volume {s['volume']} is empty")
                for x in range(x0, x1 + 1):
                    for z in range(z0, z1 + 1):
                        if (x, z) not in self.ground:
                            fail(self, f"tutorial step {k}'s volume reaches past the ground at ({x}, {z})")

    def break_ref(self, k, cell):
        """The map path of the tree rooted at, or the ore block on, `cell`."""
        for i, (x, z, _) in enumerate(self.trees):
            if (x, z) == cell:
                return f"Trees/Tree_{i}"
        for name, cluster in self.ores:
            if cell in cluster:
                return f"Ores/{name}/{cluster[cell]}_{cell[0]}_0_{cell[1]}"
        fail(self, f"tutorial step {k} waits for a break at {cell}, where there is no tree or ore block")

    def place_spawns(self, radius, start_deg, north=SPAWN_NORTH):
        """Seven points round a ring `north` cells north of the centre (away
        from the player's home islet in the south, so that the first push
        takes a while), each on free ground facing the centre."""
        for k in range(7):
            base = start_deg + k * 360 / 7
            spot = None
            for dr in (0, -1, 1, -2, 2, -3, 3):
                for da in (0, -6, 6, -12, 12, -18, 18):
                    a = math.radians(base + da)
                    x, z = round((radius + dr) * math.sin(a)), north + round((radius + dr) * math.cos(a))
                    if self.free(x, z, margin=1):
                        spot = (x, z)
                        break
                if spot:
                    break
            if not spot:
                fail(self, f"no free ground for spawn point {k} near {base:.0f} degrees")
            self.occupy(*spot, "spawn")
            self.spawns.append(spot)

    # --- checks and output ---------------------------------------------------
    def shore_distance(self):
        """Chebyshev distance of each ground cell to the nearest empty cell."""
        dist = {}
        frontier = []
        for (x, z) in self.ground:
            if any((x + dx, z + dz) not in self.ground for dx in (-1, 0, 1) for dz in (-1, 0, 1)):
                dist[(x, z)] = 1
                frontier.append((x, z))
        d = 1
        while frontier:
            d += 1
            nxt = []
            for (x, z) in frontier:
                for dx in (-1, 0, 1):
                    for dz in (-1, 0, 1):
                        c = (x + dx, z + dz)
                        if c in self.ground and c not in dist:
                            dist[c] = d
                            nxt.append(c)
            frontier = nxt
        return dist

    def depth(self, cell, shore):
        top = self.ground[cell]
        if top == "P":
            return 3 if cell in self.posts else 1
        return DEPTH_BY_SHORE_DISTANCE.get(shore[cell], 1)

    def under(self, cell):
        top = self.ground[cell]
        return "w" if top == "P" else UNDER[top]

    def check(self):
        # Enclosed holes: empty cells that the open sea cannot reach.
        xs = [x for x, _ in self.ground]
        zs = [z for _, z in self.ground]
        x0, x1, z0, z1 = min(xs) - 1, max(xs) + 1, min(zs) - 1, max(zs) + 1
        sea = {(x0, z0)}
        frontier = [(x0, z0)]
        while frontier:
            x, z = frontier.pop()
            for c in ((x + 1, z), (x - 1, z), (x, z + 1), (x, z - 1)):
                if x0 <= c[0] <= x1 and z0 <= c[1] <= z1 and c not in self.ground and c not in sea:
                    sea.add(c)
                    frontier.append(c)
        for x in range(x0, x1 + 1):
            for z in range(z0, z1 + 1):
                if (x, z) not in self.ground and (x, z) not in sea:
                    fail(self, f"enclosed hole at ({x}, {z})")
        # Gaps: each piece is 2 to 5 empty cells (in a straight line along x
        # or z) from some other piece, and bridging connects everything.
        pieces = sorted(set(self.piece.values()))
        links = {p: set() for p in pieces}
        nearest = {p: 99 for p in pieces}
        for (x, z), p in self.piece.items():
            for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                for n in range(1, 29):
                    c = (x + dx * n, z + dz * n)
                    if c in self.piece:
                        q = self.piece[c]
                        if q != p:
                            nearest[p] = min(nearest[p], n - 1)
                            if n - 1 <= self.widest_gap(p, q):
                                links[p].add(q)
                        break
        for p in pieces:
            widest = self.widest_gap(p, None)
            if len(pieces) > 1 and not 2 <= nearest[p] <= widest:
                fail(self, f"piece {p} is {nearest[p]} cells from the nearest other land (want 2 to {widest})")
        reached = {pieces[0]}
        frontier = [pieces[0]]
        while frontier:
            for q in links[frontier.pop()]:
                if q not in reached:
                    reached.add(q)
                    frontier.append(q)
        if reached != set(pieces):
            fail(self, f"pieces {sorted(set(pieces) - reached)} cannot be reached by bridging")
        if not self.free(*PLAYER_SPAWN, margin=1):
            fail(self, "no free ground around the player's spawn point")
        if (0, 0) not in self.ground or (0, 0) in self.occupied:
            fail(self, "the centre (the bots' meeting point) is not free ground")
        if len(self.spawns) != 7:
            fail(self, "seven spawn points are needed")
        if not (self.anvils and self.crates and self.bears and self.hives and self.birds and self.trees):
            fail(self, "every island needs anvils, crates, bears, hives, birds and trees")
        self.check_steps()
        if sorted(self.tree_hives.values()) != list(range(len(self.hives))):
            fail(self, "every hive must hang from exactly one tree")

    def widest_gap(self, p, q):
        """Gaps are 2 to 5 cells, but for the home islet's moat."""
        if self.home_gap and ({"Home", "Ford"} & {p, q}):
            return self.home_gap
        return 5

    def block_count(self):
        shore = self.shore_distance()
        ground = sum(self.depth(c, shore) for c in self.ground)
        raised = sum(len(col) for col in self.raised.values())
        ores = sum(len(c) for _, c in self.ores)
        trees = sum(len(cells) for _, _, cells in self.trees)
        return ground + raised + ores + trees

    def to_json(self):
        shore = self.shore_distance()
        children = []

        pieces = sorted(set(self.piece.values()), key=lambda p: (p != "Main", p))
        ground_nodes = []
        for p in pieces:
            cells = {}
            for c, q in self.piece.items():
                if q != p:
                    continue
                d = self.depth(c, shore)
                cells[(c[0], -1, c[1])] = self.ground[c]
                for k in range(1, d):
                    cells[(c[0], -1 - k, c[1])] = self.under(c)
            ground_nodes.append(generated(p, cells))
        children.append({"name": "Ground", "children": ground_nodes})

        if self.raised_groups:
            rocks = []
            for name, group in self.raised_groups:
                cells = {}
                for (x, z) in group:
                    for y, ch in enumerate(self.raised[(x, z)]):
                        cells[(x, y, z)] = ch
                rocks.append(generated(name, cells))
            children.append({"name": "Rocks", "children": rocks})

        ores = [generated(name, {(x, 0, z): ch for (x, z), ch in cluster.items()}, ORE_TEMPLATES)
                for name, cluster in self.ores]
        children.append({"name": "Ores", "children": ores})

        trees = []
        for i, (x, z, cells) in enumerate(self.trees):
            node = generated(f"Tree_{i}", cells)
            node["position"] = [x, 0, z]
            node["tag"] = "Breakable"
            # Strikes land on this box around the lower trunk; the blocks are the tree's children.
            node["components"] = [
                {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 1]},
                {"type": "Tree", "breakType": "Axe", "blockToDrop": TRUNK_TYPES[cells[(0, 0, 0)]],
                 "pickup": {"template": TREE_PICKUP}},
            ]
            if i in self.tree_birds:
                node["components"][1]["bird"] = {"ref": f"Birds/Bird_{self.tree_birds[i]}"}
            if i in self.tree_hives:
                node["components"][1]["hive"] = {"ref": f"Hives/Hive_{self.tree_hives[i]}"}
            trees.append(node)
        children.append({"name": "Trees", "children": trees})

        def props(container, item, spots):
            return {"name": container,
                    "children": [{"name": f"{item}_{i}", "position": pos(s)} for i, s in enumerate(spots)]}

        anvils = props("Anvils", "Anvil", [(x, 0, z) for x, z in self.anvils])
        for node in anvils["children"]:
            node["instance"] = ANVIL_TEMPLATE
        children.append(anvils)
        crates = props("Crates", "Crate", [(x, 0, z) for x, z in self.crates])
        for node in crates["children"]:
            node["instance"] = CRATE_TEMPLATE
        children.append(crates)
        bears = []
        for i, ((x, z), points) in enumerate(self.bears):
            # Roaming points are placed relative to their bear.
            roaming = [{"name": f"Point_{k}", "position": pos((px - x, 0, pz - z))}
                       for k, (px, pz) in enumerate(points)]
            bears.append({"name": f"Bear_{i}", "instance": BEAR_TEMPLATE, "position": pos((x, 0, z)),
                          "children": [{"name": "Points", "children": roaming}]})
        children.append({"name": "Bears", "children": bears})
        hives = props("Hives", "Hive", self.hives)
        for node in hives["children"]:
            node["instance"] = HIVE_TEMPLATE
        children.append(hives)
        children.append({"name": "Birds", "children": [bird(i, s) for i, s in enumerate(self.birds)]})
        if self.steps:
            steps = []
            for k, s in enumerate(self.steps):
                tuto = {"type": "FingerTuto", "UITuto": s["hint"], "delayNextTuto": s["delay"]}
                if k + 1 < len(self.steps):
                    tuto["nextStepTuto"] = {"ref": f"Tutorial/Step_{k + 1}"}
                if s["breaks"] is not None:
                    tuto["objectToBreak"] = {"ref": self.break_ref(k, s["breaks"])}
                if s["arrow"] is not None:
                    tuto["tutoArrow"] = True
                    tuto["arrow"] = s["arrow"]
                components = [tuto]
                if s["volume"]:
                    x0, z0, x1, z1 = s["volume"]
                    components.insert(0, {"type": "BoxCollider", "isTrigger": True,
                                          "center": [0, 0.5 + STEP_HEIGHT / 2, 0],
                                          "size": [x1 - x0 + 1, STEP_HEIGHT, z1 - z0 + 1]})
                node = {"name": f"Step_{k}", "position": pos(s["at"]), "components": components}
                # Only the first step is live; each step wakes the next when it ends.
                if k > 0:
                    node["active"] = False
                steps.append(node)
            children.append({"name": "Tutorial", "children": steps})

        spawns = []
        for k, (x, z) in enumerate(self.spawns):
            yaw = math.degrees(math.atan2(-x, -z)) % 360  # forward (+z) turned towards the centre
            spawns.append({"name": f"Spawn_{k}", "position": pos((x, 0.5, z)), "rotation": [0, round(yaw, 1), 0]})
        children.append({"name": "Spawns", "children": spawns})

        return {"object": {
            "name": f"Map{self.index}",
            "components": [{"type": "Map", "spawnContainer": {"ref": "Spawns"}}],
            "children": children,
        }}


# A perched bird: the Bird component on a still object, the moving part
# ("Model") with the animated figure under it, and the flight's destination
# beside the model, so that it stays put while the model flies to it.
BIRD_PARTS = [  # object name, mesh, joint, rest rotation
    ("Body", "bird.body", [0, 0, 0], None),
    ("Head", "bird.head", [0, 0.12, 0.16], None),
    ("WingL", "bird.wing.left", [-0.12, 0.04, 0], None),
    # The wing mesh is modelled for the left side; half a turn about the
    # bird's length mirrors it, so the same flap angles open both wings.
    ("WingR", "bird.wing.right", [0.12, 0.04, 0], [0, 0, 180]),
    ("Tail", "bird.tail", [0, 0.02, -0.18], None),
]
BIRD_FLIGHT = (28.0, 14.0)  # how far out from the island's centre, and how high


def bird(i, spot):
    x, y, z = spot
    # Off the island, away from its centre, facing the way it flies.
    length = math.hypot(x, z) or 1.0
    dx, dz = x / length, z / length
    out, up = BIRD_FLIGHT
    yaw = math.degrees(math.atan2(dx, dz)) % 360
    parts = []
    for name, mesh, joint, rest in BIRD_PARTS:
        node = {"name": name, "position": joint, "components": [{"type": "MeshRenderer", "mesh": mesh}]}
        if rest:
            node["rotation"] = rest
        parts.append(node)
    return {"name": f"Bird_{i}", "position": pos(spot),
            "components": [{"type": "Bird", "flyPos": {"ref": f"Birds/Bird_{i}/FlyPos"}}],
            "children": [
                # The body's underside rests on the crown; the bird faces the sea it will fly to.
                {"name": "Model", "position": [0, 0.11, 0], "rotation": [0, round(yaw, 1), 0], "children": [
                    {"name": "Figure", "components": [{"type": "Animator", "controller": "Bird"}],
                     "children": parts}]},
                {"name": "FlyPos", "position": pos((round(dx * out, 2), up, round(dz * out, 2))),
                 "rotation": [0, round(yaw, 1), 0]},
            ]}


def pos(p):
    return [round(v, 2) if isinstance(v, float) else v for v in p]


def generated(name, cells, folder="Blocks/"):
    """A node whose children are the cells {(x, y, z): char}, y the cell's lower corner."""
    xs = [c[0] for c in cells]
    ys = [c[1] for c in cells]
    zs = [c[2] for c in cells]
    x0, y0, z0 = min(xs), min(ys), min(zs)
    layers = []
    for y in range(y0, max(ys) + 1):
        rows = []
        for z in range(z0, max(zs) + 1):
            rows.append("".join(cells.get((x, y, z), " ") for x in range(x0, max(xs) + 1)))
        layers.append(rows)
    palette = {ch: folder + CHAR_TO_BLOCK[ch] for ch in sorted(set(cells.values()))}
    return {"name": name,
            "generate": {"type": "BlockLayers", "palette": palette, "origin": [x0, y0 + 0.5, z0], "layers": layers}}


def fail(island, message):
    sys.exit(f"gen_maps: Map{island.index} ({island.name}): {message}")


# ---------------------------------------------------------------------------
# The five islands

def meadow():
    """Map0: a grass meadow with a pond; the first map, so the gentlest, with the tutorial."""
    m = Island(0, "meadow", "G", seed=100)
    m.blob("Main", 0, 0, 16, 20)
    m.blob("Main", 0, -15, 7, 4, wobble=0)  # a broad southern shore, where the tutorial's bridge lands
    m.blob("Home", 0, -36, 5, 5, wobble=0)
    # A tongue runs north from the spawn, so that the first push forward
    # (away from the camera) walks into the home tree rather than the sea.
    m.rect("Home", -2, -32, 2, -26)
    m.blob("North", 1, 27, 5, 4, wobble=0)
    m.blob("East", 23, 3, 4, 5, wobble=0)
    m.blob("West", -23, -8, 4, 4, wobble=0)
    m.paint(-6, 8, 4.5, "S")
    m.paint(-6, 8, 3, "W")
    m.paint(23, 3, 2, "S")
    m.moat(8)
    m.fill_notches()

    # The tutorial path, straight ahead of the spawn: chop the home tree on
    # the tongue, walk off its tip to bridge north, mine stone, craft at the
    # anvil. The home tree stands behind the home screen's camera, out of
    # its picture. Each walk-in volume is a band across the whole way.
    m.tree("oak", 0, -28, bird=True)
    m.tree("oak", -3, -38)
    m.crate(-3, -34)
    m.ore("s", -3, -14, 4)
    # About 20 from the spawn, where a Challenger turns from chasing to
    # arming itself: one without arrows that has come to the shore crafts
    # here and comes on, where an anvil farther inland sent it to and fro.
    m.anvil(3, -16)
    m.step(0, -30, hint=0, delay=1.0, breaks=(0, -28))            # the home tree, in the way: chop it
    m.step(0, -27, hint=1, delay=0.5, volume=(-2, -27, 2, -26))   # the tongue's tip
    m.step(0, -17, hint=2, delay=0.3, volume=(-4, -18, 4, -17))   # across the bridge, on the main island
    m.step(-2, -13, hint=3, delay=0.5, breaks=(-3, -14))          # the stone cluster: mine it
    m.step(3, -15, hint=4, delay=0.5, arrow="Stone")              # the anvil: craft a stone arrow
    m.step(0, -6, hint=5, delay=0.5, volume=(-7, -7, 7, -6))      # into the meadow, where the opponents are

    m.tree("fruit", -9, -12, bird=True)
    m.tree("oak", -6, -16)   # wood on the southern shore, for whoever means to cross the moat
    m.tree("oak", 9, -9)
    m.tree("fruit", 11, 9, hive=True)
    m.tree("oak", -8, 15)
    m.tree("birch", 6, 15, bird=True)
    m.tree("birch", -12, 0)
    m.tree("oak", 1, 28, hive=True)
    m.tree("birch", -23, -9)
    m.ore("s", 12, -2, 5)
    m.ore("s", -7, -3, 3)
    m.ore("g", 24, 5, 3)
    m.ore("d", 4, 29, 2)
    m.crate(8, 2)
    m.crate(21, 1)
    m.crate(-21, -6)
    m.anvil(-2, 27)
    m.bear(5, 10, [(2, 7), (9, 13), (0, 13)])
    m.place_spawns(12, 20)
    return m


def desert():
    """Map1: a sandy desert of cacti and sandstone mesas around an oasis."""
    m = Island(1, "desert", "S", seed=200)
    m.blob("Main", 0, 0, 18, 20, wobble=0.14)
    m.blob("Main", 0, -24, 5, 6, wobble=0)
    m.blob("Home", 0, -39, 5, 7, wobble=0)  # room to the south: a first shove is not the last
    m.blob("East", 26, -6, 4, 4, wobble=0)
    m.blob("North", 3, 26, 5, 4, wobble=0)
    m.blob("West", -25, 8, 4, 5, wobble=0)
    m.paint(5, 6, 4.5, "G")
    m.paint(5, 6, 2.5, "W")
    m.paint(3, -41, 2.5, "G")   # the home islet's own oasis
    m.paint(3, -41, 1.2, "W")
    m.moat(HOME_MOAT)
    m.ford()
    m.fill_notches()

    m.mesa(-15, -12, -11, -8, 3, "a")
    m.mesa(11, -10, 14, -8, 2, "a")
    m.mesa(-13, 12, -10, 16, 3, "a")
    m.mesa(-28, 10, -27, 11, 2, "a")
    m.tree("savana", 6, -6)   # wood on the southern shore, for whoever means to cross the moat
    m.ford_camp(("cactus", "savana"), side=1)
    m.tree("savana", 1, 10, bird=True, hive=True)
    m.tree("savana", 10, 3)
    m.tree("savana", 3, -38)
    m.tree("cactus", -3, -36)
    m.rock(-2, -42, 1, 1, "a")
    for x, z in ((-6, -4), (8, -8), (-4, 15), (14, 10), (-15, 1), (2, -8), (25, -5), (5, 27), (-3, -9)):
        m.tree("cactus", x, z)
    m.tree("savana", -27, 6, bird=True)
    m.ore("s", -8, 4, 5)
    m.ore("s", 12, -4, 4)
    m.ore("g", 27, -8, 3)
    m.ore("g", 1, 28, 3)
    m.ore("s", -25, 9, 3)
    m.ore("p", -4, -6, 2)
    m.crate(3, -34)
    m.crate(24, -4)
    m.crate(6, 29)
    m.crate(-9, -6)
    m.anvil(-2, -3)
    m.anvil(-27, 4)
    m.bear(12, 15, [(9, 17), (15, 13), (10, 12)])
    m.place_spawns(12, 0)
    return m


def snow():
    """Map2: snowy peaks of stone, spruces and birches, stone and sapphire to mine."""
    m = Island(2, "snow", "N", seed=300)
    m.blob("Main", 0, 1, 19, 21, wobble=0.12)
    m.blob("Main", 0, -23, 5, 5, wobble=0)
    m.blob("Home", 0, -38.5, 5, 7.5, wobble=0)  # room to the south: a first shove is not the last
    m.blob("NorthEast", 10, 27, 4, 4, wobble=0)
    m.blob("West", -26, -3, 4, 5, wobble=0)
    m.paint(9, -5, 3, "R")
    m.paint(-9, 8, 2, "R")
    m.moat(HOME_MOAT)
    m.ford()
    m.fill_notches()

    m.rock(-13, 13, 3, 4, "R", cap="N")
    m.rock(14, 13, 3, 3, "R", cap="N")
    m.rock(14, -7, 2, 3, "R", cap="N")
    m.rock(-14, -6, 2, 2, "R", cap="N")
    m.tree("spruce", 4, -9)   # wood on the southern shore, for whoever means to cross the moat
    m.ford_camp(("spruce", "spruce"), side=-1, stone=6)  # with three stones the last Challenger often ran dry there
    m.tree("spruce", -3, -36, bird=True)
    m.tree("birch", 3, -40)
    m.rock(-2, -42, 1, 2, "R", cap="N")
    m.tree("spruce", -7, -8)
    m.tree("birch", 7, -3, hive=True)
    m.tree("spruce", -9, 1, bird=True)
    m.tree("birch", 4, 14)
    m.tree("spruce", -4, 19)
    m.tree("spruce", 10, 27, hive=True)
    m.tree("birch", -27, -5)
    m.ore("s", 9, -5, 5)
    m.ore("s", -10, 8, 4)
    m.ore("s", -4, -8, 3)
    m.ore("p", 9, 17, 3)
    m.ore("p", -25, -1, 3)
    m.ore("g", 12, 29, 2)
    m.crate(3, -35)
    m.crate(8, 29)
    m.crate(-28, -1)
    m.crate(2, 6)
    m.anvil(-4, -4)
    m.anvil(11, 25)
    m.bear(-4, 10, [(-7, 13), (-1, 13), (-3, 6)])
    m.bear(10, 4, [(13, 6), (8, 8), (14, 1)])
    m.place_spawns(13, 10)
    return m


def harbour():
    """Map3: a wooden harbour: a small town, plank piers and platforms over water gaps."""
    m = Island(3, "harbour", "G", seed=400)
    m.blob("Main", 0, 3, 15, 16, wobble=0.08)
    m.paint(0, 3, 16, "S")
    m.paint(0, 3, 11, "G")
    # Piers: plank decks, one block thick, on wooden posts at their corners.
    m.rect("Main", -2, -27, 1, -11, "P")       # south pier, towards the home dock
    m.rect("Main", 12, -2, 25, 1, "P")         # east pier
    m.rect("Main", -25, 6, -12, 9, "P")        # west pier
    m.rect("Main", -1, 16, 1, 25, "P")         # north jetty, 2 cells off the north islet
    m.rect("Home", -4, -46, 4, -32, "P")       # home dock, with room to the south: a first shove is not the last
    m.rect("EastDock", 29, -5, 34, 4, "P")     # 3 cells off the east pier
    m.rect("WestDock", -35, 2, -29, 12, "P")   # 3 cells off the west pier
    m.blob("North", -1, 31, 6, 3.5, top="S", wobble=0)
    m.paint(-1, 31, 2, "G")
    for x, z in ((-2, -27), (1, -27), (-2, -20), (1, -20), (25, -2), (25, 1), (18, -2), (18, 1), (-25, 6),
                 (-25, 9), (-18, 6), (-18, 9), (-1, 25), (1, 25), (-4, -46), (4, -46), (-4, -32), (4, -32),
                 (29, -5), (34, -5), (29, 4), (34, 4), (-35, 2), (-29, 2), (-35, 12), (-29, 12)):
        m.posts.add((x, z))
    m.moat(HOME_MOAT)
    m.ford()
    m.fill_notches()

    m.tree("oak", 4, -8)   # wood on the southern shore, for whoever means to cross the moat
    m.ford_camp(("fruit", "oak"), side=1)
    m.tree("palm", 3, -38, bird=True)
    m.tree("palm", -2, -38)
    m.tree("palm", 12, 10)
    m.tree("palm", -11, -6, bird=True)
    m.tree("palm", -11, 13)
    m.tree("oak", -5, 6, hive=True)
    m.tree("fruit", 6, 2)
    m.tree("oak", 1, 12)
    m.tree("palm", -1, 33, hive=True)
    m.ore("s", -6, -3, 4)
    m.ore("s", 8, -6, 4)
    m.ore("g", -32, 7, 3)
    m.ore("g", 32, 0, 3)
    m.ore("d", -4, 31, 2)
    for x, z in ((-3, -35), (2, -33), (31, -3), (33, 3), (30, 2), (-33, 11), (-31, 3), (16, 0), (-20, 7),
                 (2, 30)):
        m.crate(x, z)
    m.anvil(-1, -8)
    m.anvil(-34, 6)
    m.bear(-5, 10, [(-8, 12), (-2, 13), (-6, 15)])
    m.place_spawns(9, 30)
    return m


def quarry():
    """Map4: a stone quarry of cliffs, gold and diamond, with islets worth the crossing."""
    m = Island(4, "quarry", "R", seed=500)
    m.blob("Main", 0, 0, 18, 21, wobble=0.1)
    m.blob("Main", 0, -22, 5, 6, wobble=0)
    m.blob("Home", 0, -40, 5.5, 8, wobble=0)  # room to the south: a first shove is not the last
    m.blob("DiamondEast", 25, 8, 4, 4, wobble=0)
    m.blob("DiamondWest", -25, -8, 4, 4, wobble=0)
    m.blob("DiamondNorth", 0, 29, 4, 4, wobble=0)
    m.paint(-6, -6, 4, "D")
    m.paint(8, 12, 3, "G")
    m.paint(2, -39, 2, "G")
    m.moat(HOME_MOAT)
    m.ford()
    m.fill_notches()

    m.mesa(-17, 4, -14, 12, 3, "R")
    m.mesa(13, -9, 16, -5, 2, "R")
    m.rock(12, 18, 2, 3, "R")
    m.rock(-11, -8, 2, 2, "R")
    m.tree("oak", -2, -7)   # wood on the southern shore, for whoever means to cross the moat
    m.ford_camp(("birch", "oak"), side=-1)
    m.tree("birch", 7, -4)
    m.tree("oak", 3, -39, bird=True)
    m.tree("birch", -3, -36)
    m.rock(-2, -41, 1, 2, "R")
    m.tree("oak", 8, 12, hive=True)
    m.tree("oak", -6, -7, bird=True)
    m.tree("birch", 10, 9)
    m.tree("oak", -25, -10)
    for char, x, z, n in (("g", 5, -5, 4), ("g", -10, 10, 4), ("s", -3, 8, 5), ("s", 7, -8, 4),
                          ("s", -12, -2, 4), ("p", 12, 2, 3), ("d", -2, 15, 2), ("d", 26, 9, 4),
                          ("d", -25, -7, 3), ("d", 1, 30, 3), ("g", 0, 27, 2), ("s", -3, -8, 3)):
        m.ore(char, x, z, n)
    m.crate(2, -34)
    m.crate(23, 6)
    m.crate(-23, -6)
    m.crate(-2, 30)
    m.crate(4, 4)
    m.anvil(2, -9)
    m.anvil(-8, 16)
    m.bear(5, 16, [(2, 19), (7, 20), (3, 12)])
    m.place_spawns(12, 45)
    return m


ISLANDS = (meadow, desert, snow, harbour, quarry)


# ---------------------------------------------------------------------------
# Output: plain JSON with one row of blocks per line and short lists inline.

def dumps(value, indent=0):
    pad = " " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad} {json.dumps(k)}: {dumps(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value) and not any(isinstance(v, str) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        items = [pad + " " + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="validate, print counts and compare with the committed files; write nothing")
    args = parser.parse_args()
    islands = []
    outputs = {}
    for make in ISLANDS:
        m = make()
        m.check()
        n = m.block_count()
        if not MIN_BLOCKS <= n <= MAX_BLOCKS:
            fail(m, f"{n} blocks, outside {MIN_BLOCKS} to {MAX_BLOCKS}")
        islands.append((m, n))
    for m, n in islands:
        line = (f"Map{m.index} {m.name:8} blocks {n:5}  trees {len(m.trees):2}  ore cells "
                f"{sum(len(c) for _, c in m.ores):3}  crates {len(m.crates):2}  anvils {len(m.anvils)}  "
                f"bears {len(m.bears)}  islets {len(set(m.piece.values())) - 1}")
        text = dumps(m.to_json()) + "\n"
        outputs[os.path.join(ASSETS, "Maps", f"Map{m.index}.json")] = text
        print(line + ("" if args.check else f"  {len(text) // 1024} KB"))
    for name in BLOCKS:
        outputs[os.path.join(ASSETS, "Blocks", f"{name}.json")] = dumps(block_template(name)) + "\n"
    write_or_check("gen_maps", outputs, args.check)
    if not args.check:
        print(f"{len(BLOCKS)} block templates in assets/Blocks")


if __name__ == "__main__":
    main()
