#include "characters/CharacterRoster.h"

#include <algorithm>

#include "characters/Character.h"

namespace isle {

void CharacterRoster::Add(Character& character) { characters_.emplace_back(&character); }

void CharacterRoster::Remove(Character& character) {
    std::erase_if(characters_, [&](const Ref<Character>& c) { return !c || c.get() == &character; });
}

}  // namespace isle
