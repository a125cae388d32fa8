#pragma once
// The game's text markup: "<b>" and "</b>" switch bold on and off (they may
// nest), a line feed, or the two characters '\' 'n' as they appear in content
// strings, break the line. Everything else, including other tags and a lone
// '<', is literal text. Invalid UTF-8 reads as U+FFFD.

#include <string>
#include <string_view>
#include <vector>

namespace isle::render {

struct TextRun {
    std::u32string text;
    bool bold = false;
};

// A line is a sequence of runs; an empty line has no runs.
using TextLine = std::vector<TextRun>;

std::vector<TextLine> ParseMarkup(std::string_view utf8, bool boldAll = false);

}  // namespace isle::render
