#pragma once
// The "BlockLayers" content generator: a block island written as layers of
// characters, expanded at load time into one cell object per character.
//
//   "generate": {"type": "BlockLayers",
//                "palette": {"G": "Blocks/Grass", "D": "Blocks/Dirt"},
//                "origin": [-20, -2.5, -40],
//                "layers": [["DDD", "D D"],      // lowest layer first
//                           ["GGG", "GGG"]]}
//
// Axes: the character at column c of row r of layer l becomes a clone of its
// palette template placed (in the generating object's space) at the cell
// centre origin + (c, l, r): x = column, y = layer, z = row. Row 0 is the
// lowest z, so the first row written is the southern edge. A space is an
// empty cell. The clone replaces its template root's own position and is
// named "<char>_<x>_<y>_<z>" from its centre rounded down (a ground cell at
// (12, -0.5, 30) is "G_12_-1_30"). Ground tops sit at height 0 when the top
// layer's cells are centred at y = -0.5.
//
// The layers form a box: every layer has as many rows as the first, and
// every row is as long as the first row. Anything else (ragged rows, a
// character missing from the palette, a palette template that does not
// load, a malformed member) is reported with its JSON path, and nothing is
// generated, so the loader refuses the whole template.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace isle {

class GameObject;
class Resources;

// Expands `desc` under `node` (a template object); the generator's signature.
void GenerateBlockLayers(const nlohmann::json& desc, GameObject& node, const std::string& jsonPath,
                         std::vector<std::string>& errors);

// Makes "BlockLayers" usable in the templates these resources load. Call
// before the first map or tree template is loaded.
void RegisterBlockLayers(Resources& resources);

}  // namespace isle
