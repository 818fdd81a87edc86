#pragma once

#include "num/machine.hpp"
#include "num/whole.hpp"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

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

constexpr std::int64_t timesThree(std::int64_t x) noexcept {
  return num::multiply(3, x);
}

num::Whole classifyNumber(const num::Whole& n);

// The nine steps, in order.
void main();

} // namespace Main
