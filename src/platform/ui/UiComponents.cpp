/*
 * Enters the UI component types into the registry the caller passes in, one call per type.
 */
#include "platform/ui/UiComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace isle {

void RegisterUiComponents(ComponentRegistry& r) {
    // The list is written by hand, so a new widget type needs its own line here and its include
    // above.
    r.Register<Canvas>();
    r.Register<RectTransform>();
    r.Register<UiImage>();
    r.Register<UiText>();
    r.Register<Button>();
    r.Register<HorizontalLayoutGroup>();
    r.Register<SafeArea>();
}

}  // namespace isle
