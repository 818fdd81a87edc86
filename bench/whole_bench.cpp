// num::Whole beside a plain int64 with overflow checks and beside GMP's own mpz_class, one
// operation at a time. Names pair up: BM_<Op>/Whole/Small against BM_<Op>/Int64Checked (or
// /Int64 where nothing can overflow) and BM_<Op>/MpzClass/Small, BM_<Op>/Whole/Big against
// BM_<Op>/MpzClass/Big. Operands come from arrays of varied values, so nothing folds.
#include "io/show.hpp"
#include "num/whole.hpp"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <gmpxx.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t count = 1024; // a power of two: indices wrap with a mask
constexpr std::size_t mask = count - 1;
constexpr std::size_t partner = 517; // the second operand's distance from the first

// Magnitudes below 2^40: sums and differences of two never overflow.
const std::vector<std::int64_t>& smallInt64() {
  static const std::vector<std::int64_t> values = [] {
    std::mt19937_64 random{1};
    std::vector<std::int64_t> v;
    for (std::size_t i = 0; i < count; ++i) {
      v.push_back(static_cast<std::int64_t>(random() >> 24) - (std::int64_t{1} << 39));
    }
    return v;
  }();
  return values;
}

// In [2^62, 2^63): the sum of any two leaves the int64 range.
const std::vector<std::int64_t>& highInt64() {
  static const std::vector<std::int64_t> values = [] {
    std::mt19937_64 random{2};
    std::vector<std::int64_t> v;
    for (std::size_t i = 0; i < count; ++i) {
      v.push_back(static_cast<std::int64_t>((random() >> 2) | (std::uint64_t{1} << 62)));
    }
    return v;
  }();
  return values;
}

// Two-limb values, 2^64 to 2^128, of either sign.
const std::vector<mpz_class>& bigMpz() {
  static const std::vector<mpz_class> values = [] {
    std::mt19937_64 random{3};
    std::vector<mpz_class> v;
    for (std::size_t i = 0; i < count; ++i) {
      mpz_class value{static_cast<unsigned long>(random() | 1)};
      value <<= 64;
      value += static_cast<unsigned long>(random());
      if ((random() & 1) != 0) value = -value;
      v.push_back(value);
    }
    return v;
  }();
  return values;
}

template <class T> std::vector<T> convert(const std::vector<std::int64_t>& from) {
  std::vector<T> to;
  for (const std::int64_t x : from) to.emplace_back(static_cast<long>(x));
  return to;
}

const std::vector<num::Whole>& smallWholes() {
  static const std::vector<num::Whole> values = convert<num::Whole>(smallInt64());
  return values;
}
const std::vector<num::Whole>& highWholes() {
  static const std::vector<num::Whole> values = convert<num::Whole>(highInt64());
  return values;
}
const std::vector<mpz_class>& smallMpz() {
  static const std::vector<mpz_class> values = convert<mpz_class>(smallInt64());
  return values;
}
const std::vector<mpz_class>& highMpz() {
  static const std::vector<mpz_class> values = convert<mpz_class>(highInt64());
  return values;
}
const std::vector<num::Whole>& bigWholes() {
  static const std::vector<num::Whole> values = [] {
    std::vector<num::Whole> v;
    for (const mpz_class& x : bigMpz()) v.push_back(num::Whole::fromDecimal(x.get_str()));
    return v;
  }();
  return values;
}

// Kept out of line so the checked int64 paths carry a real branch to somewhere.
[[gnu::noinline]] std::int64_t overflowed() {
  benchmark::ClobberMemory();
  return 0;
}

// Each iteration runs the operation over the whole array, so the harness's own cost per
// iteration does not swamp operations that take well under a nanosecond. The operands are
// read through local pointers (the benchmark's memory barrier does not force those to be
// reloaded), the second from a rotated copy. Every result is made fresh and kept from the
// optimizer, as a caller's would be.
template <class T> std::vector<T> rotated(const std::vector<T>& values) {
  std::vector<T> others;
  for (std::size_t i = 0; i < count; ++i) others.push_back(values[(i + partner) & mask]);
  return others;
}

template <class Result, class T, class Op>
void binary(benchmark::State& state, const std::vector<T>& values, Op op) {
  const std::vector<T> others = rotated(values);
  const T* const first = values.data();
  const T* const second = others.data();
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      Result result = op(first[i], second[i]);
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

template <class Result, class T, class Op>
void unary(benchmark::State& state, const std::vector<T>& values, Op op) {
  const T* const first = values.data();
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      Result result = op(first[i]);
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

using num::Whole;

const auto wholeAdd = [](const Whole& a, const Whole& b) { return a + b; };
const auto wholeSub = [](const Whole& a, const Whole& b) { return a - b; };
const auto wholeLess = [](const Whole& a, const Whole& b) { return a < b; };
const auto wholeNeg = [](const Whole& a) { return -a; };
const auto wholeRem17 = [](const Whole& a) { return a % 17; };
const auto wholeDecimal = [](const Whole& a) { return a.toDecimal(); };
const auto wholeShow = [](const Whole& a) { return io::show(a); };

// mpz_class builds expression templates; the result type makes them evaluate.
const auto mpzAdd = [](const mpz_class& a, const mpz_class& b) -> mpz_class { return a + b; };
const auto mpzSub = [](const mpz_class& a, const mpz_class& b) -> mpz_class { return a - b; };
const auto mpzLess = [](const mpz_class& a, const mpz_class& b) { return a < b; };
const auto mpzNeg = [](const mpz_class& a) -> mpz_class { return -a; };
const auto mpzRem17 = [](const mpz_class& a) -> mpz_class { return a % 17; };
const auto mpzDecimal = [](const mpz_class& a) { return a.get_str(); };

const auto int64Add = [](std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) [[unlikely]]
    r = overflowed();
  return r;
};
const auto int64Sub = [](std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) [[unlikely]]
    r = overflowed();
  return r;
};
const auto int64Neg = [](std::int64_t a) {
  std::int64_t r;
  if (__builtin_sub_overflow(std::int64_t{0}, a, &r)) [[unlikely]]
    r = overflowed();
  return r;
};
const auto int64Less = [](std::int64_t a, std::int64_t b) { return a < b; };
const auto int64Rem17 = [](std::int64_t a) { return a % 17; }; // cannot overflow
const auto int64Decimal = [](std::int64_t a) { return std::to_string(a); };
const auto int64Show = [](std::int64_t a) { return io::show(a); };

template <class Result, class T, class Op>
void registerBinary(const char* name, const std::vector<T>& (*values)(), Op op) {
  benchmark::RegisterBenchmark(
      name, [values, op](benchmark::State& state) { binary<Result>(state, values(), op); });
}
template <class Result, class T, class Op>
void registerUnary(const char* name, const std::vector<T>& (*values)(), Op op) {
  benchmark::RegisterBenchmark(
      name, [values, op](benchmark::State& state) { unary<Result>(state, values(), op); });
}

[[maybe_unused]] const bool registered = [] {
  registerBinary<Whole>("BM_Add/Whole/Small", smallWholes, wholeAdd);
  registerBinary<std::int64_t>("BM_Add/Int64Checked", smallInt64, int64Add);
  registerBinary<mpz_class>("BM_Add/MpzClass/Small", smallMpz, mpzAdd);
  registerBinary<Whole>("BM_Add/Whole/Crossing", highWholes, wholeAdd);
  registerBinary<mpz_class>("BM_Add/MpzClass/Crossing", highMpz, mpzAdd);
  registerBinary<Whole>("BM_Add/Whole/Big", bigWholes, wholeAdd);
  registerBinary<mpz_class>("BM_Add/MpzClass/Big", bigMpz, mpzAdd);

  registerBinary<Whole>("BM_Sub/Whole/Small", smallWholes, wholeSub);
  registerBinary<std::int64_t>("BM_Sub/Int64Checked", smallInt64, int64Sub);
  registerBinary<mpz_class>("BM_Sub/MpzClass/Small", smallMpz, mpzSub);
  registerBinary<Whole>("BM_Sub/Whole/Big", bigWholes, wholeSub);
  registerBinary<mpz_class>("BM_Sub/MpzClass/Big", bigMpz, mpzSub);

  registerUnary<Whole>("BM_Neg/Whole/Small", smallWholes, wholeNeg);
  registerUnary<std::int64_t>("BM_Neg/Int64Checked", smallInt64, int64Neg);
  registerUnary<mpz_class>("BM_Neg/MpzClass/Small", smallMpz, mpzNeg);
  registerUnary<Whole>("BM_Neg/Whole/Big", bigWholes, wholeNeg);
  registerUnary<mpz_class>("BM_Neg/MpzClass/Big", bigMpz, mpzNeg);

  registerBinary<bool>("BM_Compare/Whole/Small", smallWholes, wholeLess);
  registerBinary<bool>("BM_Compare/Int64", smallInt64, int64Less);
  registerBinary<bool>("BM_Compare/MpzClass/Small", smallMpz, mpzLess);
  registerBinary<bool>("BM_Compare/Whole/Big", bigWholes, wholeLess);
  registerBinary<bool>("BM_Compare/MpzClass/Big", bigMpz, mpzLess);

  registerUnary<Whole>("BM_Rem17/Whole/Small", smallWholes, wholeRem17);
  registerUnary<std::int64_t>("BM_Rem17/Int64", smallInt64, int64Rem17);
  registerUnary<mpz_class>("BM_Rem17/MpzClass/Small", smallMpz, mpzRem17);
  registerUnary<Whole>("BM_Rem17/Whole/Big", bigWholes, wholeRem17);
  registerUnary<mpz_class>("BM_Rem17/MpzClass/Big", bigMpz, mpzRem17);

  registerUnary<std::string>("BM_ToDecimal/Whole/Small", smallWholes, wholeDecimal);
  registerUnary<std::string>("BM_ToDecimal/Int64", smallInt64, int64Decimal);
  registerUnary<std::string>("BM_ToDecimal/MpzClass/Small", smallMpz, mpzDecimal);
  registerUnary<std::string>("BM_ToDecimal/Whole/Big", bigWholes, wholeDecimal);
  registerUnary<std::string>("BM_ToDecimal/MpzClass/Big", bigMpz, mpzDecimal);

  registerUnary<std::string>("BM_Show/Whole/Small", smallWholes, wholeShow);
  registerUnary<std::string>("BM_Show/Int64", smallInt64, int64Show);
  registerUnary<std::string>("BM_Show/Whole/Big", bigWholes, wholeShow);
  return true;
}();

} // namespace
