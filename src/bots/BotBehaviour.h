#pragma once
// A bot's strategy: once per decision tick it looks at the round and calls
// the bot's action operations. The map hands one to every bot as the round
// starts; each kind plays differently (camping, challenging, farming,
// fighting).

#include <memory>
#include <string>

#include "platform/core/Ref.h"

namespace isle {

class Bot;

class BotBehaviour {
public:
    virtual ~BotBehaviour() = default;
    virtual const char* Name() const = 0;
    // One decision tick.
    virtual void Update() {}

    Ref<Bot> bot;
};

class Challenger : public BotBehaviour {
public:
    const char* Name() const override { return "Challenger"; }
};

class Camper : public BotBehaviour {
public:
    const char* Name() const override { return "Camper"; }
};

class Farmer : public BotBehaviour {
public:
    const char* Name() const override { return "Farmer"; }
};

class Fighter : public BotBehaviour {
public:
    const char* Name() const override { return "Fighter"; }
};

}  // namespace isle
