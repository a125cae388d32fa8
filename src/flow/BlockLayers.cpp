/*
 * Turns a JSON description into child cells in two phases: it first checks the whole description,
 * gathering errors as it goes, and only then clones templates, so a description that fails a check
 * creates no cell. GenerateBlockLayers leads both phases: ReadPalette resolves characters to
 * templates, ReadOrigin reads the offset, and CheckLayers tests the characters against that
 * palette. They share one error list, and its growth since entry is what stops the second phase.
 * That phase relies on the checks and reads rows and palette entries without testing them again.
 */
#include "flow/BlockLayers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

#include <glm/glm.hpp>

#include "platform/content/FieldJson.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace isle {

using nlohmann::json;

namespace {

std::string Quoted(char c) { return std::string("'") + c + "'"; }

std::string CellName(char c, const glm::vec3& p) {
    std::string name(1, c);
    // The floor must come before the cast, which truncates toward zero: -0.5 becomes -1 here,
    // while the cast alone would give 0 and the same name as a cell at 0.5.
    for (int i = 0; i < 3; ++i) name += "_" + std::to_string(static_cast<int>(std::floor(p[i])));
    return name;
}

// The palette's templates by character; errors for entries that do not load.
std::map<char, const GameObject*> ReadPalette(const json& palette, Resources& resources, const std::string& path,
                                              std::vector<std::string>& errors) {
    std::map<char, const GameObject*> out;
    if (!palette.is_object() || palette.empty()) {
        errors.push_back(path + ": expected an object of one-character keys and template paths");
        return out;
    }
    for (auto it = palette.begin(); it != palette.end(); ++it) {
        const std::string at = path + "/" + it.key();
        // The size is counted in bytes, so a character that takes several bytes in UTF-8 is
        // refused too. A space is refused because the layers use it for an empty cell.
        if (it.key().size() != 1 || it.key()[0] == ' ') {
            errors.push_back(at + ": a palette key is one character other than a space");
            continue;
        }
        if (!it->is_string()) {
            errors.push_back(at + ": expected a template path");
            continue;
        }
        // A template that fails to load gets its error here and stays out of the map. CheckLayers
        // then finds the key in the JSON but not in the map, and does not report it a second time.
        const GameObject* t = resources.LoadTemplate(it->get<std::string>());
        if (!t)
            errors.push_back(at + ": template '" + it->get<std::string>() + "' is missing or invalid");
        else
            out[it.key()[0]] = t;
    }
    return out;
}

// The origin is bounded like any position in a template: the cells' names
// are made of its whole numbers.
void ReadOrigin(const json& desc, const std::string& path, glm::vec3& origin, std::vector<std::string>& errors) {
    auto it = desc.find("origin");
    // The origin is optional: without it the caller's zero vector stands.
    if (it == desc.end()) return;
    bool ok = it->is_array() && it->size() == 3;
    // The first bad component ends the loop, so a malformed origin gives one error. Earlier
    // components may be written by then, but the error keeps the caller from using them.
    for (size_t i = 0; ok && i < 3; ++i) ok = ReadContentFloat((*it)[i], origin[i], TemplateLoader::kMaxCoordinate);
    if (!ok) errors.push_back(path + "/origin: expected [x, y, z], each within " + TemplateLoader::kMaxCoordinateText);
}

// Checks the layers form a box of strings whose characters are all in the palette.
// `paletteJson` is null when the description has no palette.
void CheckLayers(const json& layers, const std::map<char, const GameObject*>& palette, const json* paletteJson,
                 const std::string& path, std::vector<std::string>& errors) {
    if (!layers.is_array() || layers.empty()) {
        errors.push_back(path + ": expected a list of layers, each a list of rows");
        return;
    }
    size_t rows = 0, columns = 0;
    bool shaped = false;
    std::string unknown;  // each missing character is reported once
    for (size_t l = 0; l < layers.size(); ++l) {
        const json& layer = layers[l];
        const std::string lpath = path + "/" + std::to_string(l);
        if (!layer.is_array()) {
            errors.push_back(lpath + ": expected a list of row strings");
            continue;
        }
        // The first layer that begins with a string row sets the box's size, and later ones are
        // compared with it. After ["DDD", "D D"] the box is 2 rows by 3 columns, so a layer ["GG"]
        // draws two errors: 1 row instead of 2, and 2 columns instead of 3.
        if (!shaped && !layer.empty() && layer[0].is_string()) {
            rows = layer.size();
            columns = layer[0].get_ref<const std::string&>().size();
            shaped = true;
        }
        if (shaped && layer.size() != rows)
            errors.push_back(lpath + ": " + std::to_string(layer.size()) + " rows where the first layer has " +
                             std::to_string(rows));
        for (size_t r = 0; r < layer.size(); ++r) {
            const std::string rpath = lpath + "/" + std::to_string(r);
            if (!layer[r].is_string()) {
                errors.push_back(rpath + ": expected a row string");
                continue;
            }
            const std::string& row = layer[r].get_ref<const std::string&>();
            if (shaped && row.size() != columns)
                errors.push_back(rpath + ": " + std::to_string(row.size()) + " columns where the first row has " +
                                 std::to_string(columns));
            for (size_t c = 0; c < row.size(); ++c) {
                char ch = row[c];
                if (ch == ' ' || palette.contains(ch) || unknown.find(ch) != std::string::npos) continue;
                // Noted before the palette's JSON is consulted, so a character passed over there
                // is not looked up again at its next occurrence.
                unknown += ch;
                // A character whose palette entry failed to load is already reported there.
                if (paletteJson && paletteJson->is_object() && paletteJson->contains(std::string(1, ch))) continue;
                errors.push_back(rpath + ": column " + std::to_string(c) + ": " + Quoted(ch) +
                                 " is not in the palette");
            }
        }
    }
    // Catches input such as [[]], which gets through the loop without an error yet has no row to
    // size the box.
    if (!shaped) errors.push_back(path + ": the first layer needs at least one row string");
}

}  // namespace

void GenerateBlockLayers(const json& desc, GameObject& node, const std::string& path,
                         std::vector<std::string>& errors) {
    // The caller's list may already hold errors from elsewhere, so success is judged by its count,
    // not by its being empty.
    const size_t before = errors.size();
    for (auto it = desc.begin(); it != desc.end(); ++it)
        if (it.key() != "type" && it.key() != "palette" && it.key() != "origin" && it.key() != "layers")
            errors.push_back(path + "/" + it.key() + ": not a BlockLayers property (palette, origin, layers)");

    World& world = node.world();
    auto paletteIt = desc.find("palette");
    const json* paletteJson = paletteIt == desc.end() ? nullptr : &*paletteIt;
    std::map<char, const GameObject*> palette;
    // A missing palette does not end the checks: the layers are still examined, against an empty
    // map, so their shape errors are reported in the same pass.
    if (!paletteJson)
        errors.push_back(path + "/palette: missing");
    else
        palette = ReadPalette(*paletteJson, world.resources(), path + "/palette", errors);

    glm::vec3 origin(0.0f);
    ReadOrigin(desc, path, origin, errors);

    auto layersIt = desc.find("layers");
    if (layersIt == desc.end()) {
        errors.push_back(path + "/layers: missing");
        return;
    }
    const json& layers = *layersIt;
    CheckLayers(layers, palette, paletteJson, path + "/layers", errors);
    // Nothing may be cloned before this point. The loops below use get_ref and at, which throw on
    // a row that is not a string or a character without a template.
    if (errors.size() != before) return;

    for (size_t l = 0; l < layers.size(); ++l) {
        for (size_t r = 0; r < layers[l].size(); ++r) {
            const std::string& row = layers[l][r].get_ref<const std::string&>();
            for (size_t c = 0; c < row.size(); ++c) {
                if (row[c] == ' ') continue;
                GameObject* cell = world.InstantiateTemplate(*palette.at(row[c]), &node);
                if (!cell) {
                    // Cells cloned earlier stay under the node, so a caller must judge the result
                    // by the error list and not by the children it finds.
                    errors.push_back(path + "/layers/" + std::to_string(l) + "/" + std::to_string(r) + ": column " +
                                     std::to_string(c) + ": " + Quoted(row[c]) + " could not be cloned");
                    return;
                }
                // With origin (-20, -2.5, -40), column 2 of row 0 in layer 1 lands at (-18, -1.5,
                // -40); a 'G' there is named "G_-18_-2_-40".
                glm::vec3 p = origin + glm::vec3(float(c), float(l), float(r));
                cell->SetName(CellName(row[c], p));
                cell->transform().SetLocalPosition(p);
            }
        }
    }
}

void RegisterBlockLayers(Resources& resources) { resources.RegisterGenerator("BlockLayers", GenerateBlockLayers); }

}  // namespace isle
