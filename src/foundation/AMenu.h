#pragma once
// Base of the full-screen menus. Showing a menu activates its object, so the
// when-shown handlers (OnEnable) of everything on it run at once; hiding it
// stops their per-frame work.

#include "foundation/QVBehaviour.h"
#include "platform/core/GameObject.h"

namespace isle {

class AMenu : public QVBehaviour {
public:
    virtual void Display() { gameObject().SetActive(true); }
    virtual void Hide() { gameObject().SetActive(false); }
};

}  // namespace isle
