#include "seq/list.hpp"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ranges>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

TEST(Sum, AddsInListOrderWrappingModulo2To64) {
  const struct {
    const char* what;
    std::int64_t actual;
    std::int64_t expected;
  } cases[] = {
      {"no elements", seq::sum(std::array<std::int64_t, 0>{}), 0},
      {"one element", seq::sum(std::array<std::int64_t, 1>{-7}), -7},
      {"1, 2, 3", seq::sum(std::array<std::int64_t, 3>{1, 2, 3}), 6},
      {"past INT64_MAX", seq::sum(std::array<std::int64_t, 2>{int64Max, 1}), int64Min},
      {"past INT64_MIN", seq::sum(std::array<std::int64_t, 2>{int64Min, -1}), int64Max},
      {"out and back", seq::sum(std::array<std::int64_t, 3>{int64Max, 1, -1}), int64Max},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(Map, AppliesTheFunctionAsSumReachesEachElement) {
  std::vector<std::int64_t> calls;
  const auto recordingTriple = [&calls](std::int64_t x) {
    calls.push_back(x);
    return 3 * x;
  };
  const std::array<std::int64_t, 3> list{1, 2, 3};
  const auto mapped = seq::map(recordingTriple, list);
  EXPECT_TRUE(calls.empty()); // nothing before it is read
  EXPECT_EQ(seq::sum(mapped), 18);
  EXPECT_EQ(calls, (std::vector<std::int64_t>{1, 2, 3}));
}

// An iterator reads the function from its view: one cannot be taken from a view that ends with
// the expression, where it would outlive it.
template <class View>
concept BeginsAsTemporary = requires(View&& view) {
  std::move(view).begin();
};

TEST(Map, GivesNoIteratorFromATemporaryView) {
  const std::array<std::int64_t, 3> list{1, 2, 3};
  const auto plusOne = [](std::int64_t x) { return x + 1; };
  using View = decltype(seq::map(plusOne, list));
  static_assert(std::ranges::input_range<View&>);
  static_assert(!BeginsAsTemporary<View>);
  static_assert(!BeginsAsTemporary<const View>);
  // A temporary view used whole, as sum and a range-for use it, lives through its use.
  EXPECT_EQ(seq::sum(seq::map(plusOne, list)), 9);
  std::vector<std::int64_t> read;
  for (const std::int64_t x : seq::map(plusOne, list)) read.push_back(x);
  EXPECT_EQ(read, (std::vector<std::int64_t>{2, 3, 4}));
}

} // namespace
