#pragma once
// The debug log: human-readable lines on stderr, each with a level and a
// category. Categories other than the default one are off until enabled, so a
// chatty subsystem (the resource loader, say) costs nothing unless asked for.
//
// Tests capture lines with ScopedLogCapture and assert on them; the wording of
// a line is part of the behaviour when a test names it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string category;  // empty: the default category, always on
    std::string text;
};

namespace log {

// Writes one line. Lines of a category that is not enabled are dropped.
void Write(LogLevel level, std::string_view category, std::string_view text);

inline void Info(std::string_view text) { Write(LogLevel::Info, {}, text); }
inline void Warn(std::string_view text) { Write(LogLevel::Warning, {}, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, {}, text); }

// Category switches. The default category ("") is always on.
void EnableCategory(std::string_view category, bool on = true);
bool IsCategoryEnabled(std::string_view category);

}  // namespace log

// Collects every line written while it lives (and still forwards them to
// stderr unless `quiet`). Not thread-safe, like the rest of the engine.
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(bool quiet = true);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some captured line's text contains `fragment`.
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;

private:
    friend void log::Write(LogLevel, std::string_view, std::string_view);
    std::vector<LogLine> lines_;
    bool quiet_;
    ScopedLogCapture* previous_;
};

}  // namespace isle
