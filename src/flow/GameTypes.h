/*
 * Numbers the game's kinds of blocks, arrows, tools and creatures and pairs each enumeration with
 * a name table. Values run from 0 without gaps and each table follows the same order, so a name's
 * position equals its value. Add a kind at the end, with its name and any count, because
 * renumbering would change what stored integers mean.
 */
#pragma once
// The game's shared enumerations, each stored as a 32-bit integer in
// content files and saved data.

#include <cstdint>

#include "platform/core/Fields.h"

namespace isle {

// Kinds of map blocks and of the resources their pickups give. Only Wood and
// Stone are built with.
enum class BlockType : int32_t {
    Wood = 0,
    Stone = 1,
    Gold = 2,
    WoodWhite = 3,
    Cactus = 4,
    Sandstone = 5,
    Sapphire = 6,
    Fruit = 7,
    WoodSavana = 8,
    Diam = 9,
};
// One more than the last value, 9; it does not follow the enumeration by itself.
inline constexpr int kBlockTypeCount = 10;

enum class ArrowType : int32_t { Wood = 0, Stone = 1, Gold = 2, Diamond = 3 };
inline constexpr int kArrowTypeCount = 4;

enum class ItemCategory : int32_t { Axe = 0, Pickaxe = 1, Bow = 2 };

// Axes and pickaxes list their tiers in the same order, four apart: AxeGold is 2 and PickaxeGold
// is 6.
enum class ItemType : int32_t {
    Axe = 0,
    AxeIron = 1,
    AxeGold = 2,
    AxeDiamond = 3,
    Pickaxe = 4,
    PickaxeIron = 5,
    PickaxeGold = 6,
    PickaxeDiamond = 7,
    Bow = 8,
};
inline constexpr int kItemTypeCount = 9;

enum class BreakType : int32_t { Axe = 0, Pickaxe = 1 };

enum class EntityType : int32_t { Chicken = 0, Bear = 1 };

template <>
struct EnumNames<BlockType> {
    static constexpr const char* kNames[] = {"Wood",     "Stone", "Gold",       "WoodWhite", "Cactus",
                                             "Sandstone", "Sapphire", "Fruit", "WoodSavana", "Diam"};
};
template <>
struct EnumNames<ArrowType> {
    // The last name is "Diamond" here but "Diam" for blocks, so the two texts are not
    // interchangeable.
    static constexpr const char* kNames[] = {"Wood", "Stone", "Gold", "Diamond"};
};
template <>
struct EnumNames<ItemCategory> {
    static constexpr const char* kNames[] = {"Axe", "Pickaxe", "Bow"};
};
template <>
struct EnumNames<ItemType> {
    static constexpr const char* kNames[] = {"Axe",     "AxeIron",     "AxeGold",     "AxeDiamond", "Pickaxe",
                                             "PickaxeIron", "PickaxeGold", "PickaxeDiamond", "Bow"};
};
template <>
struct EnumNames<BreakType> {
    static constexpr const char* kNames[] = {"Axe", "Pickaxe"};
};
template <>
struct EnumNames<EntityType> {
    static constexpr const char* kNames[] = {"Chicken", "Bear"};
};

}  // namespace isle
