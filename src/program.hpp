#pragma once

#include "num/whole.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Main {

inline constexpr std::string_view capsLine = "AAAAAAAAA";
inline constexpr std::string_view searchWord = "zelbrix";
inline constexpr std::string_view findingLine = "Finding zelbrix";
inline constexpr std::string_view aRun = "aaaaaaaaaaaaaa";
inline constexpr std::string_view longText = "askldhjewkjrhwekjrhwekjrhekjlfhbjerkshtjker" // filler
                                             "bzelrix"              // near miss, offset 43
                                             "ejqwklwqhekqjwehqwjk" // filler
                                             "zelbrix"              // the word, offset 70
                                             "asdasdsad";           // the rest, offset 77
static_assert(longText.size() == 86);
static_assert(longText.find("bzelrix") == 43 && longText.find(searchWord) == 70);
static_assert(longText.substr(77) == "asdasdsad");

// What follows the first occurrence of searchWord in `text`, as a view into `text`; empty
// when the word does not occur. The naive search: nothing is prepared from the word.
std::string_view textAfterWord(std::string_view text) noexcept;
// The result views the argument, so a temporary string would leave it dangling.
template <class String>
requires std::same_as<std::remove_cv_t<String>, std::string> std::string_view
textAfterWord(String&&)
= delete;

// Machine-integer arithmetic wraps modulo 2^64: done in unsigned arithmetic, where wrapping
// is defined, and read back as two's complement.
constexpr std::int64_t multiply(std::int64_t left, std::int64_t right) noexcept {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(left) *
                                   static_cast<std::uint64_t>(right));
}
constexpr std::int64_t add(std::int64_t left, std::int64_t right) noexcept {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(left) +
                                   static_cast<std::uint64_t>(right));
}

constexpr std::int64_t timesThree(std::int64_t x) noexcept {
  return multiply(3, x);
}

// The function applied to each element of a list, lazily: an element's result is made when
// it is read. (Our own, as the standard views do not compile with clang 14.)
template <class Function, std::ranges::input_range List> class Mapped {
public:
  Mapped(Function function, const List& list) : function_(std::move(function)), list_(list) {}

  class iterator {
  public:
    using value_type =
        std::invoke_result_t<const Function&, std::ranges::range_reference_t<const List>>;
    using difference_type = std::ptrdiff_t;

    value_type operator*() const { return std::invoke(mapped_->function_, *at_); }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    void operator++(int) { ++at_; }
    bool operator==(const std::ranges::sentinel_t<const List>& end) const { return at_ == end; }

  private:
    friend Mapped;
    iterator(const Mapped* mapped, std::ranges::iterator_t<const List> at)
        : mapped_(mapped), at_(at) {}

    const Mapped* mapped_;
    std::ranges::iterator_t<const List> at_;
  };

  iterator begin() const { return {this, std::ranges::begin(list_)}; }
  auto end() const { return std::ranges::end(list_); }

private:
  Function function_;
  const List& list_;
};

template <class Function, std::ranges::input_range List>
Mapped<Function, List> map(Function function, const List& list) {
  return {std::move(function), list};
}
// The result refers to the list, so a temporary list would leave it dangling.
template <class Function, std::ranges::input_range List>
void map(Function function, const List&& list) = delete;

// The running total, from 0, as the left operand of each addition, in list order.
template <std::ranges::input_range List> std::int64_t sum(List&& list) {
  std::int64_t total = 0;
  for (const std::int64_t element : list) total = add(total, element);
  return total;
}

num::Whole classifyNumber(const num::Whole& n);

// The nine steps, in order.
void main();

} // namespace Main
