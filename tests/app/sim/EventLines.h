#pragma once
// Hand-written event lines for the simulation's tests: one line of a raw
// string per event line, indentation and blank lines dropped.

#include <sstream>
#include <string>
#include <vector>

namespace isle::sim::test {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (const size_t start = line.find_first_not_of(" \t"); start != std::string::npos)
            out.push_back(line.substr(start));
    return out;
}

}  // namespace isle::sim::test
