#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

namespace isle {
namespace {

// Lines as "text|**bold**" strings: each run, bold ones starred, lines apart.
std::vector<std::string> Show(const std::vector<RichTextLine>& lines) {
    std::vector<std::string> out;
    for (const RichTextLine& line : lines) {
        std::string s;
        for (const RichTextRun& r : line) s += r.bold ? "**" + r.text + "**" : r.text;
        out.push_back(s);
    }
    return out;
}

TEST(RichText, MarkupTable) {
    struct Case {
        const char* markup;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"", {""}},
        {"plain", {"plain"}},
        {"<b>Ana</b> fell down!\n7/8", {"**Ana** fell down!", "7/8"}},
        {"a<B>b</B>c", {"a**b**c"}},                           // tags in any case
        {"<b>x<b>y</b>z</b>", {"**xyz**"}},                     // nested pairs stay bold to the outer close
        {"<b>unclosed", {"<b>unclosed"}},                       // no partner: literal
        {"stray</b> close", {"stray</b> close"}},
        {"<b>one</b> <b>two", {"**one** <b>two"}},              // only the paired tag is markup
        {"<b>a\nb</b>", {"**a**", "**b**"}},                    // bold carries across a line break
        {"line\\nnext", {"line", "next"}},                      // the escaped form content files carry
        {"back\\slash <i>x</i> 3 < 4", {"back\\slash <i>x</i> 3 < 4"}},  // other tags and brackets are text
        {"crlf\r\nend\n", {"crlf", "end", ""}},
        {"<b></b>", {""}},
        {"caf\xC3\xA9 <b>\xE5\x90\x8D</b>", {"caf\xC3\xA9 **\xE5\x90\x8D**"}},  // UTF-8 passes through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(Show(ParseRichText(c.markup)), c.lines);
    }
}

TEST(RichText, RunsSplitOnlyWhereBoldChanges) {
    const auto lines = ParseRichText("x<b>y</b><b>z</b>w");
    ASSERT_EQ(lines.size(), 1u);
    const RichTextLine expected = {{"x", false}, {"yz", true}, {"w", false}};
    EXPECT_EQ(lines[0], expected);
    EXPECT_EQ(PlainText(ParseRichText("<b>Ana</b> fell\n7/8")), "Ana fell\n7/8");
}

}  // namespace
}  // namespace isle
