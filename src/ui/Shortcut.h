#pragma once
// A marker component that scene data may carry; it has no fields and no
// behaviour, and nothing refers to it.

#include "foundation/QVBehaviour.h"

namespace isle {

class Shortcut : public QVBehaviour {
    ISLE_COMPONENT(Shortcut)
};

}  // namespace isle
