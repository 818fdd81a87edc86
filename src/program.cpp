#include "program.hpp"

#include "io/show.hpp"
#include "seq/list.hpp"
#include "seq/sequence.hpp"

#include <array>

namespace Main {

std::string_view textAfterWord(std::string_view text) noexcept {
  constexpr std::int64_t count = 7; // the word's length, fixed
  constexpr auto width = static_cast<std::size_t>(count);
  while (!text.empty()) {
    if (text.substr(0, width) == searchWord) return text.substr(width);
    text.remove_prefix(1);
  }
  return text;
}

num::Whole classifyNumber(const num::Whole& n) {
  if (n == 0) return 16;
  if (n == 1) return 3;
  if (n < 0) return 0;
  if (n % 17 == 2) return -43;
  return n + 3;
}

namespace {

// Every input of a step is a constant of the program. Passing it through here hides its value
// from the optimizer, so that the step computes its value when it runs instead of the compiler
// working it out while the program is built.
template <class T> T atRunTime(T value) {
  asm volatile("" : "+m"(value));
  return value;
}

void step1() {
  const auto list = atRunTime(std::array<std::int64_t, 3>{1, 2, 3});
  io::print(seq::sum(seq::map(timesThree, list)));
}

void step2() {
  io::putStrLn(capsLine);
}

void step3() {
  const auto list = atRunTime(std::array<std::int64_t, 3>{1, 2, 3});
  // The multiplication with its left operand fixed to 3, holding nothing but that operand.
  const auto multiplier = [three = std::int64_t{3}](std::int64_t x) {
    return num::multiply(three, x);
  };
  io::print(seq::sum(seq::map(multiplier, list)));
}

void step4() {
  io::putStrLn(findingLine);
}
void step5() {
  io::print(textAfterWord(atRunTime(searchWord)));
}
void step6() {
  io::print(textAfterWord(atRunTime(aRun)));
}
void step7() {
  io::print(textAfterWord(atRunTime(longText)));
}
void step8() {
  io::print(classifyNumber(atRunTime(num::Whole{0})));
}
void step9() {
  io::print(
      seq::isNonEmpty(seq::enumFromThen(atRunTime(num::Whole{1}), atRunTime(num::Whole{10}))));
}

} // namespace

void main() {
  step1();
  step2();
  step3();
  step4();
  step5();
  step6();
  step7();
  step8();
  step9();
}

} // namespace Main
