#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/text/Utf8Decoder.h"

namespace {

std::vector<char32_t> decode(const char* text) {
    std::vector<char32_t> out;
    gui::Utf8Decoder decoder(text);
    char32_t c = 0;
    while (decoder.next(c)) out.push_back(c);
    return out;
}

constexpr char32_t R = gui::kReplacementCharacter;

}  // namespace

TEST(Utf8Decoder, DecodesWellFormedText) {
    EXPECT_EQ(decode("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5"), (std::vector<char32_t>{'A', 0xE9, 0x20AC, 0x1F3B5}));
    EXPECT_EQ(decode("\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"),
              (std::vector<char32_t>{0x80, 0x7FF, 0x800, 0xFFFF, 0x10FFFF}));
    EXPECT_TRUE(decode("").empty());
    EXPECT_TRUE(decode(nullptr).empty());
}

TEST(Utf8Decoder, ReplacesEachMaximalBadRun) {
    const struct {
        const char* text;
        std::vector<char32_t> expected;
    } cases[] = {
        {"\x80", {R}},  // stray continuation
        {"a\xBF\xBF"
         "b",
         {'a', R, R, 'b'}},       // two stray continuations
        {"\xC3", {R}},            // cut by the end
        {"\xE2\x82", {R}},        // one run, cut by the end
        {"\xE2\x82z", {R, 'z'}},  // cut by a plain byte
        {"\xF0\x9F\x8E", {R}},
        {"\xC0\xAF", {R, R}},                // overlong lead bytes never start a run
        {"\xE0\x80\xAF", {R, R, R}},         // overlong three-byte form
        {"\xED\xA0\x80", {R, R, R}},         // surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}},  // past U+10FFFF
        {"\xF5\x80", {R, R}},
        {"\xFF\xFEx", {R, R, 'x'}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.text), c.expected) << c.text;
}
