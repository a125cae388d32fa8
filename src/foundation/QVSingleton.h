#pragma once
// Base of components of which only one instance may exist. A second
// instance destroys its whole scene object at creation (at the end of that
// frame); the first stays `Instance`.

#include "foundation/QVBehaviour.h"
#include "platform/core/World.h"

namespace isle {

template <class T>
class QVSingleton : public QVBehaviour {
public:
    inline static Ref<T> Instance;

    static void ResetInstance() { Instance.reset(); }

    void Awake() override {
        QVBehaviour::Awake();
        if (Instance) {
            world().Destroy(&gameObject());
            return;
        }
        Instance = static_cast<T*>(this);
    }
};

}  // namespace isle
