#pragma once
// A world with a scripted touch source and helpers that build small UI trees
// in a few lines. The default screen is the design resolution, so one
// reference unit is one pixel unless a test picks another screen.

#include <string>

#include "platform/WorldFixture.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace isle::test {

struct UiFixture : WorldFixture {
    ScriptedTouches& touches = Input::Of(world).EmplaceSource<ScriptedTouches>();

    explicit UiFixture(int width = 1248, int height = 2688) { world.screen() = {width, height}; }

    Canvas& MakeCanvas(const std::string& name, int sortOrder = 0, GameObject* parent = nullptr) {
        Canvas& c = world.CreateObject(name, parent).AddComponent<Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }
    // A node pinned by its lower-left corner at `at` (reference units) in its parent.
    GameObject& Node(GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
        GameObject& o = world.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = glm::vec2(0.0f);
        rt.pivot = glm::vec2(0.0f);
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return o;
    }
    GameObject& Picture(GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
        GameObject& o = Node(parent, name, at, size);
        o.AddComponent<UiImage>();
        return o;
    }
    Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
        return Picture(parent, name, at, size).AddComponent<Button>();
    }
    UiEventSystem& ui() { return UiEventSystem::Of(world); }
};

// Records the pointer events it gets, and its Updates, in one journal.
class PointerProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
    ISLE_COMPONENT(PointerProbe)
    Journal* journal = nullptr;
    std::string label = "w";
    PointerEvent last;
    void OnPointerDown(const PointerEvent& e) override {
        last = e;
        if (journal) journal->Add(label + ".down" + std::to_string(e.pointerId));
    }
    void OnPointerUp(const PointerEvent& e) override {
        last = e;
        if (journal) journal->Add(label + ".up" + std::to_string(e.pointerId));
    }
    void Update() override {
        if (journal) journal->Add(label + ".Update");
    }
};

}  // namespace isle::test
