#include "num/whole.hpp"
#include "program.hpp"
#include "seq/list.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::string_view_literals;

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// A non-empty result must be the tail of the argument itself, not a copy of it. (An empty
// result says nothing about where it points.)
void expectTailOf(std::string_view result, std::string_view text) {
  if (result.empty()) return;
  EXPECT_EQ(result.data(), text.data() + (text.size() - result.size()));
}

TEST(TextAfterWord, EdgeCases) {
  const struct {
    std::string_view text;
    std::string_view after;
  } cases[] = {
      {"", ""},
      {"zel", ""},                             // shorter than the word
      {"zelbri", ""},                          // the word's first six letters alone
      {"abczelbri", ""},                       // ... and at the end of a text
      {"zelbrizelbri", ""},                    // ... twice
      {"zelbrix", ""},                         // the word alone
      {"zelbrixabc", "abc"},                   // the word first
      {"abczelbrix", ""},                      // the word last
      {"zelbrix-1-zelbrix-2", "-1-zelbrix-2"}, // twice: after the first
      {"zelzelbrixq", "q"},                    // a partial match does not skip ahead
      {"zelbrizelbrix!", "!"},                 // nor does a match failing at the last letter
      {"zzelbrix", ""},
      {"ZELBRIX", ""}, // case matters
      {"Zelbrix", ""},
      {"zelbriX", ""},
      {"ZelbrixzelbrixZ", "Z"},
      {"bzelrix", ""}, // the letters in another order
      {"zelbrix zelbrix", " zelbrix"},
      {"\0zelbrix\0z"sv, "\0z"sv}, // any byte, NUL included
      {"\xffzelbrix\x80", "\x80"},
      {Main::searchWord, ""},
      {Main::aRun, ""},
      {Main::findingLine, ""},
      {Main::longText, "asdasdsad"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string{c.text});
    const std::string_view result = Main::textAfterWord(c.text);
    EXPECT_EQ(result, c.after);
    expectTailOf(result, c.text);
  }
}

TEST(TextAfterWord, ReturnsAViewIntoItsArgument) {
  const std::string text = "..zelbrix..";
  const std::string_view result = Main::textAfterWord(text);
  EXPECT_EQ(result.data(), text.data() + 9);
  EXPECT_EQ(result.size(), 2U);

  const std::string_view rest = Main::textAfterWord(Main::longText);
  EXPECT_EQ(rest.data(), Main::longText.data() + 77);
  EXPECT_EQ(rest.size(), 9U);
}

// Texts over the word's letters and one other, the word planted in some: the result must be
// what follows the first occurrence that std::string_view::find reports.
// The result views the argument: a temporary string would leave it dangling, so such a call
// does not compile, while literals, views and lasting strings do.
template <class Argument> constexpr bool searchable = requires(Argument&& argument) {
  Main::textAfterWord(std::forward<Argument>(argument));
};
static_assert(!searchable<std::string>);
static_assert(!searchable<const std::string>);
static_assert(searchable<const std::string&>);
static_assert(searchable<std::string_view>);
static_assert(searchable<const char (&)[11]>);

TEST(TextAfterWord, AgreesWithFindOnGeneratedTexts) {
  constexpr std::string_view alphabet = "zelbrixq";
  constexpr std::string_view fragments[] = {"zel", "zelbri", "elbrix", "bzelrix", "zelbrix"};
  std::mt19937 random{20240611}; // fixed, so every run sees the same texts
  const auto below = [&random](std::size_t bound) {
    return static_cast<std::size_t>(random() % bound);
  };

  std::size_t found = 0;
  std::size_t absent = 0;
  for (std::size_t length = 0; length <= 40; ++length) {
    for (int round = 0; round < 400; ++round) {
      std::string text;
      while (text.size() < length) {
        if (below(4) == 0) {
          text += fragments[below(std::size(fragments))];
        } else {
          text += alphabet[below(alphabet.size())];
        }
      }
      text.resize(length);

      SCOPED_TRACE(text);
      const std::string_view result = Main::textAfterWord(text);
      const std::size_t at = std::string_view{text}.find(Main::searchWord);
      if (at == std::string_view::npos) {
        ++absent;
        EXPECT_TRUE(result.empty());
      } else {
        ++found;
        EXPECT_EQ(result.data(), text.data() + at + 7);
        EXPECT_EQ(result.size(), length - at - 7);
      }
    }
  }
  // Both outcomes are well represented.
  EXPECT_GT(found, 2000U);
  EXPECT_GT(absent, 2000U);
}

TEST(FixedTexts, HaveTheirContentAndLengths) {
  EXPECT_EQ(Main::capsLine, "AAAAAAAAA");
  EXPECT_EQ(Main::searchWord, "zelbrix");
  EXPECT_EQ(Main::findingLine, "Finding zelbrix");
  EXPECT_EQ(Main::findingLine.substr(8), Main::searchWord);
  EXPECT_EQ(Main::aRun, std::string(14, 'a'));
  EXPECT_EQ(Main::longText, "askldhjewkjrhwekjrhwekjrhekjlfhbjerkshtjkerbzelrixejqwklwqhekqjwehqwjk"
                            "zelbrixasdasdsad");
  EXPECT_EQ(Main::longText.size(), 86U);
  EXPECT_TRUE(std::all_of(Main::longText.begin(), Main::longText.end(),
                          [](char c) { return c >= 'a' && c <= 'z'; }));
}

TEST(FixedTexts, LongTextIsMadeOfItsFiveRuns) {
  const struct {
    std::size_t offset;
    std::string_view run;
  } runs[] = {
      {0, "askldhjewkjrhwekjrhwekjrhekjlfhbjerkshtjker"},
      {43, "bzelrix"},
      {50, "ejqwklwqhekqjwehqwjk"},
      {70, "zelbrix"},
      {77, "asdasdsad"},
  };
  std::size_t next = 0;
  for (const auto& r : runs) {
    EXPECT_EQ(r.offset, next);
    EXPECT_EQ(Main::longText.substr(r.offset, r.run.size()), r.run);
    next = r.offset + r.run.size();
  }
  EXPECT_EQ(next, Main::longText.size());

  // The near miss holds the word's letters, moved; the word itself occurs once only.
  EXPECT_TRUE(std::is_permutation(Main::searchWord.begin(), Main::searchWord.end(),
                                  Main::longText.begin() + 43));
  EXPECT_EQ(Main::longText.find(Main::searchWord), 70U);
  EXPECT_EQ(Main::longText.rfind(Main::searchWord), 70U);
}

TEST(SumAndTimesThree, WrapModulo2To64) {
  constexpr std::int64_t pow62 = std::int64_t{1} << 62;
  const std::array<std::int64_t, 3> oneTwoThree{1, 2, 3};
  const auto byThree = std::bind_front(num::multiply, std::int64_t{3});
  const struct {
    const char* what;
    std::int64_t actual;
    std::int64_t expected;
  } cases[] = {
      {"step 1", seq::sum(seq::map(Main::timesThree, oneTwoThree)), 18},
      {"step 3", seq::sum(seq::map(byThree, oneTwoThree)), 18},
      {"timesThree(0)", Main::timesThree(0), 0},
      {"timesThree(1)", Main::timesThree(1), 3},
      {"timesThree(-4)", Main::timesThree(-4), -12},
      {"timesThree(2^62)", Main::timesThree(pow62), -pow62},
      {"timesThree(-2^62)", Main::timesThree(-pow62), pow62},
      // 3 (2^63 - 1) = 2^64 + 2^63 - 3, which is 2^63 - 3 modulo 2^64.
      {"timesThree(INT64_MAX)", Main::timesThree(int64Max), int64Max - 2},
      // 3 (-2^63) = -2^64 - 2^63, which is -2^63 modulo 2^64.
      {"timesThree(INT64_MIN)", Main::timesThree(int64Min), int64Min},
      {"timesThree(INT64_MIN + 1)", Main::timesThree(int64Min + 1), int64Min + 3},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(SumAndTimesThree, TimesThreeAgreesWithBoundMultiply) {
  const auto byThree = std::bind_front(num::multiply, std::int64_t{3});
  std::vector<std::int64_t> values{int64Min, int64Min + 1, -1, 0, 1, int64Max - 1, int64Max};
  for (int shift = 0; shift < 63; ++shift) {
    const std::int64_t power = std::int64_t{1} << shift;
    values.insert(values.end(), {power, -power, power - 1, -power + 1});
  }
  std::mt19937_64 random{7};
  for (int i = 0; i < 10000; ++i) values.push_back(static_cast<std::int64_t>(random()));
  for (const std::int64_t x : values) EXPECT_EQ(Main::timesThree(x), byThree(x)) << x;
}

TEST(ClassifyNumber, FollowsTheFirstRuleThatHolds) {
  const struct {
    std::string n;
    std::string result;
  } cases[] = {
      {"0", "16"},
      {"1", "3"},
      {"-1", "0"},
      {"-9223372036854775808", "0"},
      {"-18446744073709551616", "0"},
      {"2", "-43"},
      {"19", "-43"},
      {"36", "-43"},
      {"53", "-43"},
      {"3", "6"},
      {"16", "19"},
      {"17", "20"},
      {"18", "21"},
      {"9223372036854775805", "9223372036854775808"}, // n + 3 leaves the int64 range
      {"9223372036854775807", "9223372036854775810"},
      {"9223372036854775801", "-43"},                   // INT64_MAX - 6, remainder 2
      {"18446744073709551616", "18446744073709551619"}, // 2^64, remainder 1
      {"18446744073709551617", "-43"},                  // 2^64 + 1, remainder 2
      {"313594649253062377474", "-43"},                 // 17 * 2^64 + 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    const num::Whole result = Main::classifyNumber(num::Whole::fromDecimal(c.n));
    EXPECT_EQ(result.toDecimal(), c.result);
    EXPECT_TRUE(result == num::Whole::fromDecimal(c.result));
  }
}

} // namespace
