#include "app/sim/TextTable.h"

#include <algorithm>

namespace isle::sim {
namespace {

// Columns are measured in characters, not bytes: bots have names such as
// "하늘", and counting their bytes would push the columns after them out of line.
size_t Width(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string Pad(const std::string& s, size_t width, bool right) {
    const std::string fill(width > Width(s) ? width - Width(s) : 0, ' ');
    return right ? fill + s : s + fill;
}

}  // namespace

std::string TextTable(const std::vector<TableSection>& sections) {
    std::string out;
    for (const TableSection& section : sections) {
        if (!out.empty()) out += '\n';
        out += section.title + '\n';
        std::vector<std::vector<std::string>> lines;
        if (!section.header.empty()) lines.push_back(section.header);
        lines.insert(lines.end(), section.rows.begin(), section.rows.end());
        std::vector<size_t> widths;
        for (const auto& line : lines)
            for (size_t c = 0; c < line.size(); ++c) {
                if (widths.size() <= c) widths.push_back(0);
                widths[c] = std::max(widths[c], Width(line[c]));
            }
        for (const auto& line : lines) {
            std::string text = " ";
            for (size_t c = 0; c < line.size(); ++c) text += ' ' + Pad(line[c], widths[c], c > 0);
            out += text + '\n';
        }
        for (const std::string& note : section.notes) out += "  " + note + '\n';
    }
    return out;
}

}  // namespace isle::sim
