// textAfterWord's throughput on long texts: without the word (every start position tried), full
// of near misses that agree with the word in six letters, and with the word near the end.
#include "program.hpp"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace {

// Random small letters, the word nowhere in them.
std::string filler(std::size_t size) {
  std::mt19937 random{static_cast<std::mt19937::result_type>(size)};
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + random() % 26);
  for (std::size_t at = text.find(Main::searchWord); at != std::string::npos;
       at = text.find(Main::searchWord, at)) {
    text[at] = 'q';
  }
  return text;
}

// "zelbriq" over and over: each seventh start position compares six letters before it fails.
std::string nearMisses(std::size_t size) {
  std::string text;
  while (text.size() < size) text += "zelbriq";
  text.resize(size);
  return text;
}

// The filler with the word in its last 16 characters.
std::string wordNearEnd(std::size_t size) {
  std::string text = filler(size);
  text.replace(size - 16, Main::searchWord.size(), Main::searchWord);
  return text;
}

void search(benchmark::State& state, std::string (*make)(std::size_t), bool found) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string text = make(size);
  if (Main::textAfterWord(text).empty() == found) {
    state.SkipWithError("the text does not have the intended shape");
    return;
  }
  for (auto _ : state) {
    std::string_view argument = text;
    benchmark::DoNotOptimize(argument);
    std::string_view rest = Main::textAfterWord(argument);
    benchmark::DoNotOptimize(rest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(size));
}

void BM_TextAfterWordAbsent(benchmark::State& state) {
  search(state, filler, false);
}
void BM_TextAfterWordNearMisses(benchmark::State& state) {
  search(state, nearMisses, false);
}
void BM_TextAfterWordNearEnd(benchmark::State& state) {
  search(state, wordNearEnd, true);
}

BENCHMARK(BM_TextAfterWordAbsent)
    ->Name("BM_TextAfterWord/Absent")
    ->RangeMultiplier(16)
    ->Range(64, 1 << 20);
BENCHMARK(BM_TextAfterWordNearMisses)
    ->Name("BM_TextAfterWord/NearMisses")
    ->RangeMultiplier(16)
    ->Range(64, 1 << 20);
BENCHMARK(BM_TextAfterWordNearEnd)
    ->Name("BM_TextAfterWord/NearEnd")
    ->RangeMultiplier(16)
    ->Range(64, 1 << 20);

} // namespace
