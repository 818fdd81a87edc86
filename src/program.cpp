#include "program.hpp"

#include "io/show.hpp"
#include "seq/sequence.hpp"

#include <array>

namespace Main {

std::string_view textAfterWord(std::string_view text) noexcept {
  constexpr std::size_t count = 7; // the word's length, fixed
  while (!text.empty()) {
    if (text.substr(0, count) == searchWord) return text.substr(count);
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

void step1() {
  const std::array<std::int64_t, 3> list{1, 2, 3};
  io::print(sum(map(timesThree, list)));
}

void step2() { io::putStrLn(capsLine); }

void step3() {
  const std::array<std::int64_t, 3> list{1, 2, 3};
  const auto multiplier = std::bind_front(multiply, std::int64_t{3});
  io::print(sum(map(multiplier, list)));
}

void step4() { io::putStrLn(findingLine); }
void step5() { io::print(textAfterWord(searchWord)); }
void step6() { io::print(textAfterWord(aRun)); }
void step7() { io::print(textAfterWord(longText)); }
void step8() { io::print(classifyNumber(0)); }
void step9() { io::print(seq::isNonEmpty(seq::enumFromThen(1, 10))); }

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
