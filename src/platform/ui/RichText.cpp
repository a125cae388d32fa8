/*
 * Turns markup into lines of bold and plain runs in two passes. The first decides which tags have
 * a partner, and the second copies text and skips just those tags, so unpaired ones stay as text.
 * PlainText joins the runs again.
 */
#include "platform/ui/RichText.h"

#include <cstddef>

namespace isle {
namespace {

// `tag` must be lower case, as only the text is folded. `i` must not exceed the size of `s`, or
// the unsigned subtraction wraps.
bool TagAt(std::string_view s, size_t i, std::string_view tag) {
    if (s.size() - i < tag.size()) return false;
    for (size_t k = 0; k < tag.size(); ++k) {
        char c = s[i + k];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != tag[k]) return false;
    }
    return true;
}

constexpr std::string_view kOpen = "<b>";
constexpr std::string_view kClose = "</b>";

}  // namespace

std::vector<RichTextLine> ParseRichText(std::string_view s) {
    // First pass: pair the tags like brackets. Only paired tags are markup.
    std::vector<size_t> open;       // positions of unmatched "<b>" so far
    // Marks the first byte of each paired tag.
    std::vector<bool> isTag(s.size(), false);
    for (size_t i = 0; i < s.size(); ++i) {
        if (TagAt(s, i, kOpen)) {
            open.push_back(i);
        } else if (TagAt(s, i, kClose) && !open.empty()) {
            // A closing tag takes the latest open one: in "<b>a<b>c</b>" the second "<b>" is
            // paired and the first stays literal.
            isTag[open.back()] = true;
            isTag[i] = true;
            open.pop_back();
        }
    }

    std::vector<RichTextLine> lines(1);
    int depth = 0;
    auto append = [&](std::string_view piece) {
        RichTextLine& line = lines.back();
        const bool bold = depth > 0;
        // Nested pairs don't split a run, because only a change between bold and plain starts a
        // new one.
        if (line.empty() || line.back().bold != bold) line.push_back({std::string(), bold});
        line.back().text.append(piece);
    };
    size_t i = 0;
    while (i < s.size()) {
        if (isTag[i]) {
            const bool opening = TagAt(s, i, kOpen);
            depth += opening ? 1 : -1;
            i += opening ? kOpen.size() : kClose.size();
        } else if (s[i] == '\n') {
            // The depth is kept across the break, so bold carries on into the next line.
            lines.emplace_back();
            ++i;
        } else if (s[i] == '\r') {
            ++i;  // CR LF line ends from content files
        } else if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            lines.emplace_back();
            i += 2;
        } else {
            // Copy up to the next character that may need attention.
            size_t j = i + 1;
            while (j < s.size() && !isTag[j] && s[j] != '\n' && s[j] != '\r' && s[j] != '\\') ++j;
            // At least one byte is taken each time, so a lone backslash or an unpaired tag can't
            // stall the loop.
            append(s.substr(i, j - i));
            i = j;
        }
    }
    return lines;
}

std::string PlainText(const std::vector<RichTextLine>& lines) {
    std::string out;
    for (size_t l = 0; l < lines.size(); ++l) {
        if (l) out += '\n';
        for (const RichTextRun& r : lines[l]) out += r.text;
    }
    return out;
}

}  // namespace isle
