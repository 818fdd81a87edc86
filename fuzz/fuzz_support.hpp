#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A failed oracle: one line naming the check, then abort, which libFuzzer reports as a crash
// and saves the input for. Nothing is printed while every check holds.
#define FUZZ_CHECK(condition)                                                                      \
  ((condition) ? static_cast<void>(0) : fuzzing::fail(#condition, __FILE__, __LINE__))

namespace fuzzing {

[[noreturn]] inline void fail(const char* condition, const char* file, int line) noexcept {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

// The fuzzer's input, read from both ends: the program from the front and a second stream
// (a sink's script of outcomes) from the back, so that a mutation in one keeps the meaning of
// the other. Both ends read 0 once they meet.
class Bytes {
public:
  Bytes(const std::uint8_t* data, std::size_t size) noexcept : data_(data), back_(size) {}

  bool empty() const noexcept { return front_ == back_; }
  std::uint8_t next() noexcept { return front_ < back_ ? data_[front_++] : 0; }
  std::uint8_t last() noexcept { return front_ < back_ ? data_[--back_] : 0; }
  std::uint64_t next64() noexcept {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | next();
    return value;
  }

private:
  const std::uint8_t* data_;
  std::size_t front_ = 0;
  std::size_t back_;
};

} // namespace fuzzing
