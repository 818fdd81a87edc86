#include "num/whole.hpp"
#include "seq/sequence.hpp"
#include "support/gmp_allocations.hpp"

#include <cstddef>
#include <cstdint>
#include <gmp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <ranges>
#include <string>
#include <vector>

namespace {

using numtest::GmpAllocations;

using num::Whole;

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

Whole whole(const std::string& text) {
  return Whole::fromDecimal(text);
}

// The first elements.size() elements, read one after another: each element read, then the
// next asked for only if another one is wanted.
std::vector<std::string> firstElements(const seq::EnumFromThen& sequence, std::size_t count) {
  std::vector<std::string> read;
  auto at = sequence.begin();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) ++at;
    read.push_back((*at).toDecimal());
  }
  return read;
}

TEST(Sequence, EnumFromThenYieldsTheFirstElementThenStepsByTheDifference) {
  const struct {
    std::string first;
    std::string second;
    std::vector<std::string> elements;
  } cases[] = {
      {"1", "10", {"1", "10", "19", "28", "37", "46", "55", "64", "73", "82"}},
      {"1", "1", {"1", "1", "1", "1", "1"}},
      {"1", "-8", {"1", "-8", "-17", "-26", "-35"}},
      // Across the edges of the int64 range, exactly.
      {"9223372036854775807",
       "9223372036854775808",
       {"9223372036854775807", "9223372036854775808", "9223372036854775809"}},
      {"-9223372036854775808",
       "-9223372036854775809",
       {"-9223372036854775808", "-9223372036854775809", "-9223372036854775810"}},
      {"9223372036854775808",
       "9223372036854775807",
       {"9223372036854775808", "9223372036854775807", "9223372036854775806"}},
      {"-9223372036854775808",
       "9223372036854775807",
       {"-9223372036854775808", "9223372036854775807", "27670116110564327422"}},
      {"0",
       "18446744073709551616",
       {"0", "18446744073709551616", "36893488147419103232", "55340232221128654848"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + ", " + c.second);
    const seq::EnumFromThen sequence = seq::enumFromThen(whole(c.first), whole(c.second));
    EXPECT_EQ(firstElements(sequence, c.elements.size()), c.elements);
    EXPECT_TRUE(seq::isNonEmpty(sequence));
    EXPECT_TRUE(seq::isNonEmpty(seq::enumFromThen(whole(c.first), whole(c.second))));
  }
}

TEST(Sequence, ElementsComeBackToTheInlineForm) {
  // 2^63 + 2 down by one: the third element is INT64_MAX again, held inline.
  const seq::EnumFromThen sequence =
      seq::enumFromThen(whole("9223372036854775809"), whole("9223372036854775808"));
  auto at = sequence.begin();
  EXPECT_FALSE((*at).fitsInt64());
  ++at;
  ++at;
  EXPECT_TRUE((*at).fitsInt64());
  EXPECT_EQ((*at).toInt64(), int64Max);
}

struct Tally {
  int begins = 0;
  int comparisons = 0;
  int dereferences = 0;
  int increments = 0;
};

// A single-pass range of `size` elements (or without end) that tallies what is asked of it.
class CountingRange {
public:
  static constexpr std::size_t endless = std::numeric_limits<std::size_t>::max();

  class iterator {
  public:
    using iterator_concept = std::input_iterator_tag;
    using value_type = Whole;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    const Whole& operator*() const {
      ++tally_->dereferences;
      return element_;
    }
    iterator& operator++() {
      ++tally_->increments;
      ++index_;
      element_ += 1;
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& at, std::default_sentinel_t) {
      ++at.tally_->comparisons;
      return at.index_ == at.size_;
    }

  private:
    friend CountingRange;
    iterator(Tally* tally, std::size_t size) : tally_(tally), size_(size) {}

    Tally* tally_ = nullptr;
    std::size_t size_ = 0;
    std::size_t index_ = 0;
    Whole element_;
  };

  CountingRange(Tally& tally, std::size_t size) : tally_(&tally), size_(size) {}
  iterator begin() {
    ++tally_->begins;
    return {tally_, size_};
  }
  static std::default_sentinel_t end() noexcept { return {}; }

private:
  Tally* tally_;
  std::size_t size_;
};
static_assert(std::ranges::input_range<CountingRange>);
static_assert(!std::ranges::forward_range<CountingRange>);

TEST(Sequence, IsNonEmptyAsksForTheFirstElementOnceAndReadsNothing) {
  const struct {
    std::size_t size;
    bool nonEmpty;
  } cases[] = {{0, false}, {1, true}, {5, true}, {CountingRange::endless, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Tally tally;
    CountingRange range{tally, c.size};
    EXPECT_EQ(seq::isNonEmpty(range), c.nonEmpty);
    EXPECT_EQ(tally.begins, 1);
    EXPECT_EQ(tally.comparisons, 1);
    EXPECT_EQ(tally.dereferences, 0);
    EXPECT_EQ(tally.increments, 0);
  }
}

TEST(Sequence, IsNonEmptyIsFalseOnlyForAnEmptyRange) {
  EXPECT_FALSE(seq::isNonEmpty(std::vector<Whole>{}));
  EXPECT_TRUE(seq::isNonEmpty(std::vector<Whole>{Whole{0}}));
  // Whatever the element and whatever follows, as no element is read.
  const Whole beyond[] = {whole("-18446744073709551616")};
  EXPECT_TRUE(seq::isNonEmpty(beyond));
  EXPECT_TRUE(seq::isNonEmpty(std::string{"x"}));
}

// A sequence that ends its inline run exactly at the k-th element: working out element k + 1
// would need a big value, and so GMP memory. Reading k elements must cost none; asking for the
// next one must.
TEST(Sequence, EnumFromThenWorksOutNoElementBeyondThoseAskedFor) {
  const struct {
    std::int64_t first;
    std::int64_t step;
    std::size_t read;
    std::string following;
  } cases[] = {
      {int64Max, 1, 1, "9223372036854775808"},
      {int64Max - 1, 1, 2, "9223372036854775808"},
      {int64Max - 9, 1, 10, "9223372036854775808"},
      {int64Min, -1, 1, "-9223372036854775809"},
      {int64Min + 2, -1, 3, "-9223372036854775809"},
      {int64Max - 4 * 3, 3, 5, "9223372036854775810"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " read " + std::to_string(c.read));
    // The second element may itself be big (k == 1); it is made before counting starts.
    const seq::EnumFromThen sequence = seq::enumFromThen(c.first, Whole{c.first} + c.step);

    const GmpAllocations gmp;
    auto at = sequence.begin();
    Whole expected = c.first;
    for (std::size_t i = 0; i < c.read; ++i) {
      if (i > 0) {
        ++at;
        expected += c.step;
      }
      EXPECT_TRUE(*at == expected);
    }
    EXPECT_EQ(gmp.count(), 0U) << "an element beyond the " << c.read << " read was worked out";

    ++at;
    EXPECT_EQ((*at).toDecimal(), c.following);
    EXPECT_GT(gmp.count(), 0U);
  }

  // The test of step 9's kind: the second element, INT64_MAX + 1, is never worked out.
  const seq::EnumFromThen sequence = seq::enumFromThen(int64Max, Whole{int64Max} + 1);
  const GmpAllocations gmp;
  EXPECT_TRUE(seq::isNonEmpty(sequence));
  EXPECT_EQ(gmp.count(), 0U);
}

} // namespace
