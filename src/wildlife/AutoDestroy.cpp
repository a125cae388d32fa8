/*
 * Start arms a single timer whose callback, Delete, destroys the whole object.
 */
#include "wildlife/AutoDestroy.h"

#include "platform/core/World.h"

namespace isle {

void AutoDestroy::Start() { InvokeCallback(_delay, [this] { Delete(); }); }

void AutoDestroy::Delete() { world().Destroy(&gameObject()); }

}  // namespace isle
