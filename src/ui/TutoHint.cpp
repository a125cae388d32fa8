#include "ui/TutoHint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace isle {

void TutoHint::OnEnable() {
    if (Transform* parent = transform().parent())
        for (Transform* child : parent->children()) {
            GameObject& other = child->gameObject();
            if (&other != &gameObject() && other.activeSelf() && other.GetComponent<TutoHint>()) other.SetActive(false);
        }
    if (hideAfter > 0) InvokeCallback(hideAfter, [this] { gameObject().SetActive(false); });
}

}  // namespace isle
