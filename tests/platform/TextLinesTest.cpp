#include "TextLines.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(SplitLines, LineEndsAndFinalLines) {
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR is two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\r\n", {"a", ""}},
        {"x\r\ny\nz\rw", {"x", "y", "z", "w"}},
        {std::string("ab\0cd\r\nef", 9), {"ab"}}, // a zero byte ends the text
        {std::string("\0ab", 3), {}},
        {"\xe8\xed"
         "slo\r\n",
         {"\xe8\xed"
          "slo"}}, // bytes above 127 are plain characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}
