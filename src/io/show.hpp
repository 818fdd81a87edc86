#pragma once

#include "num/whole.hpp"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace io {

// Room for the longest machine integer, "-9223372036854775808".
inline constexpr std::size_t int64DigitsMax = 20;

// Formats into `out` without touching the heap; the view points into `out`.
std::string_view formatInt64(std::int64_t value, char (&out)[int64DigitsMax]) noexcept;

std::string show(std::int64_t value);
std::string show(const num::Whole& value);
// Between double quotes; '"' and '\\' are escaped with a backslash, and every byte outside
// 32..126 as "\xHH" with exactly two hex digits, so an escape never swallows what follows.
std::string show(std::string_view text);
std::string_view showTruth(bool value) noexcept;
// Exactly bool: a string literal must not decay into a truth value.
template <std::same_as<bool> Truth> std::string show(Truth value) {
  return std::string{showTruth(value)};
}

// The text and its line feed, as one request to stdout.
void putStrLn(std::string_view text);

void print(std::int64_t value);
void print(const num::Whole& value);
void print(std::string_view text);
template <std::same_as<bool> Truth> void print(Truth value) {
  putStrLn(showTruth(value));
}

} // namespace io
