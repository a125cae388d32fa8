#pragma once
// The round's event lines about figures: who a figure is (its name and the
// strategy that plays it), and the lines for pushes, falls, builds, crafts
// and shots. They are what a simulation reads to tell who pushed whom, so
// every line names its figures the same way.

#include <string>

#include "flow/GameTypes.h"

namespace isle {

class Character;

// What last pushed a figure.
enum class PushCause { None, Shove, Arrow, Bee, Bear };
const char* PushCauseName(PushCause cause);

// "Player" for the player's figure, the strategy's name for a bot's, "" for
// a bot still without one.
std::string StrategyName(const Character& figure);

// Whether the round these lines belong to is still being played: once it
// has ended (or Home has been entered), its figures report nothing more.
bool RoundIsLive(const Character& figure);

void EmitBuild(Character& figure, int cellX, int cellZ);
void EmitCraft(Character& figure, ArrowType arrow);
void EmitShot(Character& figure, ArrowType arrow);

}  // namespace isle
