#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace isle {

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace isle
