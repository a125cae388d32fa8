/*
 * Recognises a graphic by its exact dynamic type; a further kind would yield null until it gets a
 * comparison here.
 */
#include "platform/ui/UiGraphic.h"

#include <typeinfo>

#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace isle {

const UiGraphic* AsGraphic(const Component* c) {
    if (!c) return nullptr;
    const std::type_info& type = typeid(*c);
    if (type == typeid(UiText)) return static_cast<const UiText*>(c);
    if (type == typeid(UiImage)) return static_cast<const UiImage*>(c);
    return nullptr;
}

}  // namespace isle
