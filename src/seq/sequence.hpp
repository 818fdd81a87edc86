#pragma once

#include "num/whole.hpp"

#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>

namespace seq {

// first, first + step, first + 2 step, ...: no bound, no test of the step, produced one
// element at a time as the reader advances, each by one addition to the one before.
// (A view_base, not a view_interface: the latter does not compile with clang 14.)
class EnumFromThen : public std::ranges::view_base {
public:
  class iterator {
  public:
    using iterator_concept = std::input_iterator_tag;
    using value_type = num::Whole;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    const num::Whole& operator*() const noexcept { return current_; }
    iterator& operator++() {
      current_ += step_;
      return *this;
    }
    void operator++(int) { ++*this; }

  private:
    friend EnumFromThen;
    iterator(num::Whole first, num::Whole step) noexcept
        : current_(std::move(first)), step_(std::move(step)) {}

    num::Whole current_;
    num::Whole step_;
  };

  EnumFromThen(num::Whole first, const num::Whole& second)
      : first_(std::move(first)), step_(second - first_) {}

  iterator begin() const { return {first_, step_}; }
  static std::unreachable_sentinel_t end() noexcept { return {}; }

private:
  num::Whole first_;
  num::Whole step_;
};

// The sequence whose first two elements are `first` and `second`.
inline EnumFromThen enumFromThen(num::Whole first, const num::Whole& second) {
  return {std::move(first), second};
}

// Asks for the first element once; never reads it and never asks for the rest, so it takes
// constant time and memory on a sequence without end.
template <std::ranges::input_range Sequence> bool isNonEmpty(Sequence&& sequence) {
  return std::ranges::begin(sequence) != std::ranges::end(sequence);
}

} // namespace seq
