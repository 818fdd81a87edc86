#pragma once

#include "num/machine.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ranges>
#include <type_traits>
#include <utility>

namespace seq {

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

  // The iterator reads the function from the view, so it must not be taken from a view that
  // ends with the expression: `map(f, list).begin()` does not compile.
  iterator begin() const& { return {this, std::ranges::begin(list_)}; }
  void begin() const&& = delete;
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

// The running total, from 0, as the left operand of each addition, in list order; machine
// integers, so it wraps modulo 2^64.
template <std::ranges::input_range List> std::int64_t sum(List&& list) {
  std::int64_t total = 0;
  for (const std::int64_t element : list) total = num::add(total, element);
  return total;
}

} // namespace seq
