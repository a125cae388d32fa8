/*
 * Answers the page's text queries about the running game with JSON. InstallInspector stores
 * pointers to the world, display and frame times; isle_query then passes each query to Answer,
 * which reads the live objects and returns either the figures or an "error" object. Until the
 * pointers are set, every query gets an error. The frame loop feeds FrameTimes, a ring of recent
 * work times, and the frame queries summarise or reset it.
 */
#include "app/BrowserInspect.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <numeric>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameDisplay.h"
#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "characters/Player.h"
#include "flow/Game.h"
#include "foundation/QVBehaviour.h"
#include "platform/core/FileBytes.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/MenuGame.h"
#include "ui/MenuHome.h"

// The state of the page's sound: "running", "suspended" (waiting for the
// first touch, click or key) or "none" (no audio context at all).
EM_JS(char*, isle_audio_state, (), {
    var state = Module.isleAudio ? Module.isleAudio.ctx.state : 'none';
    var size = lengthBytesUTF8(state) + 1;
    var out = _malloc(size);
    stringToUTF8(state, out, size);
    return out;
});

namespace isle {
namespace {

// Borrowed pointers, set together by InstallInspector, so a non-null world means the other two are
// set as well.
struct Inspected {
    World* world = nullptr;
    GameDisplay* display = nullptr;
    FrameTimes* times = nullptr;
};

Inspected& Target() {
    static Inspected target;  // set once at start-up; the page has one game
    return target;
}

nlohmann::json ButtonRect(Button* button) {
    Inspected& t = Target();
    if (!button) return {{"error", "no such button"}};
    RectTransform* rect = button->gameObject().GetComponent<RectTransform>();
    if (!rect) return {{"error", "the button has no rectangle"}};
    const UiRect r = rect->ScreenRect();
    Window& window = t.display->window();
    const glm::vec2 fb = glm::vec2(window.FramebufferSize());
    const glm::vec2 css = glm::max(glm::vec2(window.WindowSize()), glm::vec2(1.0f));
    // With a 1440x2560 framebuffer on a 720x1280 canvas the scale is 2, so a button whose top edge
    // is at 600 from the bottom gets y = (2560 - 600) / 2 = 980.
    const glm::vec2 scale = fb / css;
    // Screen pixels from the lower-left to CSS pixels from the top-left.
    return {{"x", r.min.x / scale.x},
            {"y", (fb.y - r.max().y) / scale.y},
            {"w", r.size.x / scale.x},
            {"h", r.size.y / scale.y},
            {"active", button->gameObject().activeInHierarchy()}};
}

nlohmann::json Answer(const std::string& what) {
    Inspected& t = Target();
    if (!t.world) return {{"error", "the game has not started yet"}};
    Game* game = QVBehaviour::GAME.get();
    if (what == "state") return {{"state", game ? StateName(game->state()) : "none"}};
    if (what == "button:Play") return ButtonRect(game && game->menuHome ? game->menuHome->bPlay.get() : nullptr);
    if (what == "player") {
        Player* player = QVBehaviour::PLAYER.get();
        Character* figure = player ? player->_Character() : nullptr;
        if (!figure) return {{"error", "the player has no figure"}};
        const glm::vec3 p = figure->transform().position();
        return {{"x", p.x}, {"y", p.y}, {"z", p.z}};
    }
    if (what == "sticks") {
        MenuGame* round = game ? game->menuGame.get() : nullptr;
        if (!round || !round->joystickL || !round->joystickR) return {{"error", "the round has no sticks"}};
        const SafeInsets& in = t.world->safeInsets();
        return {{"left", round->joystickL->isTouching()},
                {"right", round->joystickR->isTouching()},
                {"safeArea", {in.left, in.right, in.top, in.bottom}}};
    }
    if (what == "frames:clear" || what == "frames:steady") {
        // Both queries drop the samples, but only "steady" sets the step, and a later "clear"
        // leaves it in force.
        if (what == "frames:steady") t.times->steadyStep = 1.0 / 60.0;
        t.times->Clear();
        return {{"count", 0}};
    }
    if (what == "frames")
        return {{"count", t.times->count()}, {"meanMs", t.times->MeanMs()}, {"p95Ms", t.times->Percentile95Ms()}};
    if (what == "audio") {
        char* state = isle_audio_state();
        nlohmann::json answer = {{"state", std::string(state)}};
        // The script allocated this text with _malloc, so it is freed here once the JSON holds its
        // own copy.
        std::free(state);
        return answer;
    }
    if (what == "saved") {
        return {{"text", ReadFileBytes(t.world->prefs().FilePath()).value_or(std::string())}};
    }
    return {{"error", "unknown query '" + what + "'"}};
}

}  // namespace

void FrameTimes::Add(double ms) {
    // While the ring fills, next_ keeps pace with its size and wraps to 0 at the 600th sample, so
    // the overwriting starts at the oldest one.
    if (int(recent_.size()) < kKept) recent_.push_back(ms);
    else recent_[size_t(next_)] = ms;
    next_ = (next_ + 1) % kKept;
    // Counts past kKept: after 1000 frames count() gives 1000, while the mean and percentile cover
    // the last 600.
    ++count_;
}

void FrameTimes::Clear() {
    recent_.clear();
    next_ = 0;
    count_ = 0;
}

double FrameTimes::MeanMs() const {
    if (recent_.empty()) return 0.0;
    return std::accumulate(recent_.begin(), recent_.end(), 0.0) / double(recent_.size());
}

double FrameTimes::Percentile95Ms() const {
    if (recent_.empty()) return 0.0;
    // Sorts a copy, because the ring's order decides which sample is overwritten next.
    std::vector<double> sorted = recent_;
    std::sort(sorted.begin(), sorted.end());
    // For 10 samples the index is 9.5 cut to 9, the largest; for 600 it is 570.
    return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.95))];
}

void InstallInspector(World& world, GameDisplay& display, FrameTimes& times) {
    Target() = {&world, &display, &times};
}

}  // namespace isle

extern "C" EMSCRIPTEN_KEEPALIVE const char* isle_query(const char* what) {
    static std::string answer;  // valid until the next query, as ccall copies it at once
    // A null query becomes an empty one, which gets the unknown-query error.
    answer = isle::Answer(what ? what : "").dump();
    return answer.c_str();
}
