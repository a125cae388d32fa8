/*
 * Stores layer pairs as one 32-bit row per layer; Set writes both halves of a pair, so a lookup
 * needs just one row.
 */
#include "platform/physics/LayerMatrix.h"

#include <string>

#include "platform/core/Log.h"

namespace isle::physics {

bool IsValidLayer(int layer) { return layer >= 0 && layer < 32; }

LayerMatrix::LayerMatrix() { rows_.fill(0xFFFFFFFFu); }

void LayerMatrix::Set(int a, int b, bool collide) {
    if (!IsValidLayer(a) || !IsValidLayer(b)) {
        log::Warn("physics: layer pair (" + std::to_string(a) + ", " + std::to_string(b) +
                  ") is outside 0..31; the collision matrix is unchanged");
        return;
    }
    // The shifts and row indexes below rely on the range check above.
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    if (collide) {
        rows_[a] |= bitB;
        rows_[b] |= bitA;
    } else {
        rows_[a] &= ~bitB;
        rows_[b] &= ~bitA;
    }
}

bool LayerMatrix::Collides(int a, int b) const {
    if (!IsValidLayer(a) || !IsValidLayer(b)) return false;
    return (rows_[a] >> b) & 1u;
}

uint32_t LayerMatrix::Row(int layer) const { return IsValidLayer(layer) ? rows_[layer] : 0u; }

uint32_t LayerMatrix::RowsOf(uint32_t layerBits) const {
    uint32_t rows = 0;
    // Bits 0 and 2 set, for example, give row 0 | row 2. The loop stops once no set bits remain,
    // so layer never passes 31.
    for (int layer = 0; layerBits != 0; ++layer, layerBits >>= 1) {
        if (layerBits & 1u) rows |= rows_[layer];
    }
    return rows;
}

}  // namespace isle::physics
