#pragma once

#include <cstddef>
#include <gmp.h>

namespace numtest {

// Tallies GMP's allocations while it lives, forwarding each call to the functions it replaced
// (which it puts back at the end), so blocks may cross its lifetime in either direction.
class GmpAllocations {
public:
  GmpAllocations() {
    mp_get_memory_functions(&allocate_, &reallocate_, &free_);
    mp_set_memory_functions(&countAllocate, &countReallocate, &forwardFree);
    count_ = 0;
  }
  GmpAllocations(const GmpAllocations&) = delete;
  GmpAllocations& operator=(const GmpAllocations&) = delete;
  ~GmpAllocations() { mp_set_memory_functions(allocate_, reallocate_, free_); }

  std::size_t count() const noexcept { return count_; }

private:
  static void* countAllocate(std::size_t size) {
    ++count_;
    return allocate_(size);
  }
  static void* countReallocate(void* block, std::size_t oldSize, std::size_t newSize) {
    ++count_;
    return reallocate_(block, oldSize, newSize);
  }
  static void forwardFree(void* block, std::size_t size) { free_(block, size); }

  static inline void* (*allocate_)(std::size_t) = nullptr;
  static inline void* (*reallocate_)(void*, std::size_t, std::size_t) = nullptr;
  static inline void (*free_)(void*, std::size_t) = nullptr;
  static inline std::size_t count_ = 0;
};

} // namespace numtest
