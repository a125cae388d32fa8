/*
 * Scans the text once from left to right, testing at each position for a tag or a line break
 * before decoding a character. Tags only change a nesting depth, and the depth in force when a
 * character is appended decides which run it joins. Each branch advances the index, so the scan
 * ends.
 */
#include "platform/render/TextMarkup.h"

namespace isle::render {
namespace {

// Folds ASCII capitals in `s` only, so `tag` must be passed in lower case.
bool StartsWithTag(std::string_view s, std::string_view tag) {
    if (s.size() < tag.size()) return false;
    for (size_t i = 0; i < tag.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != tag[i]) return false;
    }
    return true;
}

// Decodes one code point at s[i] and advances i; malformed input gives U+FFFD
// and skips one byte, so a bad byte never swallows the text after it.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = uint8_t(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // `i + extra` is the index of the last byte the sequence needs.
    if (i + size_t(extra) >= s.size()) {  // truncated sequence
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = uint8_t(s[i + size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms and surrogates too: C0 80 decodes to 0, below the two-byte minimum of
    // 0x80.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += size_t(extra) + 1;
    return cp;
}

}  // namespace

std::vector<TextLine> ParseMarkup(std::string_view s, bool boldAll) {
    // Starting with one line keeps `lines.back()` valid and makes empty text one empty line.
    std::vector<TextLine> lines(1);
    int boldDepth = 0;
    auto append = [&](char32_t cp) {
        const bool bold = boldAll || boldDepth > 0;
        TextLine& line = lines.back();
        if (line.empty() || line.back().bold != bold) line.push_back({{}, bold});
        line.back().text.push_back(cp);
    };
    size_t i = 0;
    while (i < s.size()) {
        const std::string_view rest = s.substr(i);
        if (StartsWithTag(rest, "<b>")) {
            ++boldDepth;
            i += 3;
        } else if (StartsWithTag(rest, "</b>")) {
            // A stray closing tag is consumed without effect.
            if (boldDepth > 0) --boldDepth;
            i += 4;
        } else if (rest[0] == '\n') {
            lines.emplace_back();
            ++i;
        } else if (rest[0] == '\r') {
            ++i;  // CR LF line ends from content files
        } else if (rest[0] == '\\' && rest.size() > 1 && rest[1] == 'n') {
            lines.emplace_back();
            i += 2;
        } else {
            append(DecodeUtf8(s, i));
        }
    }
    return lines;
}

}  // namespace isle::render
