#pragma once
// The platform's on-screen text keyboard. Desktop builds have none (the world
// then has no keyboard and opening one does nothing); phone platforms supply
// an implementation.

#include <memory>
#include <string>

namespace isle {

struct KeyboardSettings {
    std::string text;
    int type = 0;  // 0: the platform's default layout
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit
};

class KeyboardSession {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };
    virtual ~KeyboardSession() = default;
    virtual bool active() const = 0;
    virtual Status status() const = 0;
    virtual std::string text() const = 0;
};

class TextKeyboard {
public:
    virtual ~TextKeyboard() = default;
    // A new session, or null when the keyboard cannot be shown.
    virtual std::shared_ptr<KeyboardSession> Open(const KeyboardSettings& settings) = 0;
};

}  // namespace isle
