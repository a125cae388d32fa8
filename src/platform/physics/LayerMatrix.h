#pragma once
// Which collision layers interact: a symmetric 32x32 table of bits, all on by
// default. Contacts, triggers and continuous collision between two colliders
// happen only if their layers' pair is on; queries filter by their own layer
// mask instead and ignore this table.

#include <array>
#include <cstdint>

namespace isle::physics {

bool IsValidLayer(int layer);

class LayerMatrix {
public:
    LayerMatrix();

    // Sets the pair (a, b) and (b, a). Out-of-range layers log a warning and change nothing.
    void Set(int a, int b, bool collide);
    bool Collides(int a, int b) const;
    // Bit i is set when `layer` interacts with layer i. 0 for an invalid layer.
    uint32_t Row(int layer) const;
    // Union of the rows of every layer whose bit is set in `layerBits`.
    uint32_t RowsOf(uint32_t layerBits) const;

private:
    std::array<uint32_t, 32> rows_;
};

}  // namespace isle::physics
