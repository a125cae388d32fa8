#pragma once
// The text widgets' markup: "<b>" ... "</b>" makes a bold run (pairs may
// nest), and a line feed, or the two characters '\' 'n' as content files
// sometimes carry them, breaks the line. A tag without its partner (an
// unclosed "<b>", a stray "</b>") and every other tag are literal text, so a
// typo in content shows up on screen instead of silently bolding the rest.
// Tags are matched without regard to case; text stays UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace isle {

struct RichTextRun {
    std::string text;  // UTF-8, never empty
    bool bold = false;
    friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

// A line is its runs in order; an empty line has none.
using RichTextLine = std::vector<RichTextRun>;

std::vector<RichTextLine> ParseRichText(std::string_view markup);

// The text without its markup, lines joined by '\n' (tests, accessibility, logs).
std::string PlainText(const std::vector<RichTextLine>& lines);

}  // namespace isle
