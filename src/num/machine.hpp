#pragma once

#include <cstdint>

// Machine integers: int64 arithmetic that wraps modulo 2^64 instead of overflowing. Done in
// unsigned arithmetic, where wrapping is defined, and read back as two's complement.
namespace num {

constexpr std::int64_t multiply(std::int64_t left, std::int64_t right) noexcept {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(left) *
                                   static_cast<std::uint64_t>(right));
}

constexpr std::int64_t add(std::int64_t left, std::int64_t right) noexcept {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(left) +
                                   static_cast<std::uint64_t>(right));
}

} // namespace num
