/*
 * Each line passes the category filter, then goes to the innermost live capture, and reaches
 * stderr unless that capture is quiet. The enabled categories and the current capture are
 * process-wide state without locking.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <set>

namespace isle {
namespace {

ScopedLogCapture* g_capture = nullptr;

// Built on first use, so logging from another file's static initialiser works. std::less<> allows
// lookup by string_view without building a string.
std::set<std::string, std::less<>>& EnabledCategories() {
    static std::set<std::string, std::less<>> categories;
    return categories;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view category, std::string_view text) {
    // Filtering precedes capture, so a test must enable a category before it can capture its
    // lines.
    if (!IsCategoryEnabled(category)) return;
    bool quiet = false;
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(category), std::string(text)});
        quiet = g_capture->quiet_;
    }
    if (quiet) return;
    // A string_view need not end in a null, hence the explicit lengths.
    if (category.empty())
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    else
        std::fprintf(stderr, "[%s] [%.*s] %.*s\n", LevelName(level), int(category.size()),
                     category.data(), int(text.size()), text.data());
}

void EnableCategory(std::string_view category, bool on) {
    if (category.empty()) return;
    if (on)
        EnabledCategories().emplace(category);
    else if (auto it = EnabledCategories().find(category); it != EnabledCategories().end())
        EnabledCategories().erase(it);
}

bool IsCategoryEnabled(std::string_view category) {
    return category.empty() || EnabledCategories().contains(category);
}

}  // namespace log

// Captures nest as a stack: only the innermost records, and they must end in reverse order of
// creation.
ScopedLogCapture::ScopedLogCapture(bool quiet) : quiet_(quiet), previous_(g_capture) { g_capture = this; }
ScopedLogCapture::~ScopedLogCapture() { g_capture = previous_; }

bool ScopedLogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: "a a" counts once for "a".
size_t ScopedLogCapture::Count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace isle
