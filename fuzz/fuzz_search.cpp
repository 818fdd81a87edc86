// Main::textAfterWord against std::string_view::find: the rest of the text after the first
// occurrence of the word, as a view into the text itself, or empty when there is none.
#include "fuzz_support.hpp"
#include "program.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view word = "zelbrix";

void checkSearch(std::string_view text) {
  const std::string_view rest = Main::textAfterWord(text);
  const std::size_t at = text.find(word);
  if (at == std::string_view::npos) {
    FUZZ_CHECK(rest.empty());
    // Where an empty view points is free, but not outside the text.
    FUZZ_CHECK(rest.data() == nullptr ||
               (rest.data() >= text.data() && rest.data() <= text.data() + text.size()));
    return;
  }
  FUZZ_CHECK(rest.data() == text.data() + at + word.size()); // a view, not a copy
  FUZZ_CHECK(rest.size() == text.size() - at - word.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkSearch({reinterpret_cast<const char*>(data), size});
  // The same input over the word's own letters and one other, where overlapping near misses
  // ("zzelbrix", "zelbrizelbrix", a word cut off at the end) are the rule.
  static constexpr std::string_view letters = "zelbrix-";
  std::string spelled(size, '\0');
  for (std::size_t i = 0; i < size; ++i) spelled[i] = letters[data[i] % letters.size()];
  checkSearch(spelled);
  return 0;
}
