/*
 * Steps a world by a fixed frame time and records the order in which its components receive their
 * lifecycle calls. A probe writes each call as its label, a dot and the call's name into a journal
 * shared by the fixture's probes, so a test can compare order across objects. The fixture owns
 * both journal and world, and probes hold only a plain pointer to the journal.
 */
#pragma once
// A small world for engine tests: frames at a fixed step, and a probe
// component that writes every lifecycle call it receives to a shared journal.

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace isle::test {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    size_t Count(const std::string& s) const {
        size_t n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
};

class Probe : public Component {
    ISLE_COMPONENT(Probe)
    Journal* journal = nullptr;
    std::string label = "p";
    int number = 0;
    Ref<GameObject> target;
    Ref<Probe> partner;
    std::vector<float> values;

    // The journal is not among the visited fields, so it has to be set by hand. A probe without
    // one stays silent.
    void VisitFields(FieldVisitor& v) override {
        v("label", label);
        v("number", number);
        v("target", target);
        v("partner", partner);
        v("values", values);
    }
    void Note(const char* what) {
        if (journal) journal->Add(label + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
};

struct WorldFixture {
    Journal journal;  // declared first: it outlives the world's teardown
    World world;
    float frameStep = 1.0f / 60.0f;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(frameStep);
    }
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the division
    // lands just below a whole number.
    void Seconds(float s) { Frames(int(s / frameStep + 0.5f)); }

    Probe& AddProbe(GameObject& o, const std::string& label) {
        auto p = std::make_unique<Probe>();
        // Journal and label are set before the probe joins the object, so that calls made while it
        // is being added are recorded under the right name.
        p->journal = &journal;
        p->label = label;
        return static_cast<Probe&>(o.AddComponent(std::move(p)));
    }
};

}  // namespace isle::test
