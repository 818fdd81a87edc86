// The input is a program over a few registers of num::Whole, each with a GMP mirror that is
// updated by GMP alone. After every instruction the register it wrote must print, fit and
// compare exactly as its mirror does.
#include "fuzz_support.hpp"
#include "io/show.hpp"
#include "num/whole.hpp"
#include "program.hpp"
#include "seq/sequence.hpp"

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <gmp.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace {

using num::Whole;

class Mpz {
public:
  Mpz() noexcept { mpz_init(value_); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  ~Mpz() { mpz_clear(value_); }
  mpz_ptr get() noexcept { return value_; }
  mpz_srcptr get() const noexcept { return value_; }

private:
  mpz_t value_;
};

std::string decimal(mpz_srcptr value) {
  std::string text(mpz_sizeinbase(value, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, value);
  text.resize(std::strlen(text.c_str()));
  return text;
}

int signOf(int compared) noexcept {
  return (compared > 0) - (compared < 0);
}
int signOf(std::strong_ordering order) noexcept {
  if (order < 0) return -1;
  return order > 0 ? 1 : 0;
}

// One value, every way it can be read.
void checkValue(const Whole& value, mpz_srcptr mirror) {
  const std::string expected = decimal(mirror);
  FUZZ_CHECK(value.toDecimal() == expected);
  FUZZ_CHECK(io::show(value) == expected);
  const bool fits = mpz_fits_slong_p(mirror) != 0;
  FUZZ_CHECK(value.fitsInt64() == fits); // one form per value: inline exactly when it fits
  if (fits) FUZZ_CHECK(value.toInt64() == mpz_get_si(mirror));
}

void checkOrder(const Whole& a, const Whole& b, mpz_srcptr ma, mpz_srcptr mb) {
  const int expected = signOf(mpz_cmp(ma, mb));
  FUZZ_CHECK(signOf(a <=> b) == expected);
  FUZZ_CHECK((a == b) == (expected == 0));
  FUZZ_CHECK((a != b) == (expected != 0));
  FUZZ_CHECK((a < b) == (expected < 0));
  FUZZ_CHECK((a <= b) == (expected <= 0));
  FUZZ_CHECK((a > b) == (expected > 0));
  FUZZ_CHECK((a >= b) == (expected >= 0));
}

// A value left behind by a move is unspecified but must still be a well-formed Whole; its
// mirror is taken from what it prints.
void adoptUnspecified(const Whole& value, mpz_ptr mirror) {
  const std::string text = value.toDecimal();
  FUZZ_CHECK(mpz_set_str(mirror, text.c_str(), 10) == 0);
  checkValue(value, mirror);
}

bool isDecimal(std::string_view text) noexcept {
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t twoTo32 = std::int64_t{1} << 32;
constexpr std::int64_t twoTo31 = std::int64_t{1} << 31;
constexpr std::int64_t twoTo62 = std::int64_t{1} << 62;
constexpr std::array<std::int64_t, 12> anchors{
    0, 1, -1, int64Max, int64Min, twoTo32, -twoTo32, twoTo31, -twoTo31, twoTo62, -twoTo62, 17};

// Mostly the boundary itself or one off it, else an offset of up to 128 (wrapping past either
// end lands near the other, a boundary too), sometimes any 64-bit value.
std::int64_t pickInt64(fuzzing::Bytes& in) {
  const std::uint8_t how = in.next();
  if (how >= 0xf0) return static_cast<std::int64_t>(in.next64());
  const std::int64_t anchor = anchors[how % anchors.size()];
  const std::uint8_t spread = in.next();
  const std::int64_t offset = how / anchors.size() % 2 == 0
                                  ? spread % 3 - 1
                                  : std::int64_t{static_cast<std::int8_t>(spread)};
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(anchor) +
                                   static_cast<std::uint64_t>(offset));
}

// Up to 60 digits, leading zeros included, with an optional '-'.
std::string pickDigits(fuzzing::Bytes& in) {
  const std::uint8_t head = in.next();
  std::string text = (head & 0x80) != 0 ? "-" : "";
  const std::size_t count = 1 + (head & 0x7f) % 60;
  for (std::size_t i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + in.next() % 10));
  return text;
}

// The decimal text of a value next to 2^63 or 2^64 (either sign), where the inline form ends,
// with up to three leading zeros.
std::string pickBoundaryText(fuzzing::Bytes& in, mpz_ptr value) {
  const std::uint8_t how = in.next();
  mpz_set_ui(value, 1);
  mpz_mul_2exp(value, value, (how & 1) != 0 ? 64 : 63);
  if ((how & 2) != 0) mpz_neg(value, value);
  const auto offset = static_cast<std::int8_t>(in.next());
  if (offset < 0) {
    mpz_sub_ui(value, value, static_cast<unsigned long>(-std::int64_t{offset}));
  } else {
    mpz_add_ui(value, value, static_cast<unsigned long>(offset));
  }
  std::string text = decimal(value);
  const std::size_t zeros = (how >> 2) % 4;
  text.insert(text.starts_with('-') ? 1 : 0, zeros, '0');
  return text;
}

// Short texts over an alphabet that makes near misses of the decimal form likely.
std::string pickAnyText(fuzzing::Bytes& in) {
  static constexpr std::string_view alphabet{"0123456789-+ x\0\xff", 16};
  const std::size_t length = in.next() % 24;
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[in.next() % alphabet.size()]);
  return text;
}

enum class Op : std::uint8_t {
  FromInt64,
  FromDigits,
  FromBoundaryText,
  FromAnyText,
  Add,
  Subtract,
  Negate,
  AddAssign,
  SubtractAssign,
  Remainder,
  Compare,
  Copy,
  CopyAssign,
  MoveConstruct,
  MoveAssign,
  Swap,
  Sequence,
  Classify,
  Count
};

constexpr std::size_t registerCount = 8;

class Machine {
public:
  void run(fuzzing::Bytes& in) {
    while (!in.empty()) step(in);
    for (std::size_t i = 0; i < registerCount; ++i) {
      checkValue(w_[i], m(i));
      for (std::size_t j = 0; j < registerCount; ++j) checkOrder(w_[i], w_[j], m(i), m(j));
    }
  }

private:
  mpz_ptr m(std::size_t i) noexcept { return m_[i].get(); }

  void step(fuzzing::Bytes& in) {
    const auto op = static_cast<Op>(in.next() % static_cast<std::uint8_t>(Op::Count));
    const std::size_t d = in.next() % registerCount;
    const std::size_t a = in.next() % registerCount;
    const std::size_t b = in.next() % registerCount;
    switch (op) {
    case Op::FromInt64: {
      const std::int64_t value = pickInt64(in);
      w_[d] = Whole{value};
      mpz_set_si(m(d), value);
      break;
    }
    case Op::FromDigits: {
      const std::string text = pickDigits(in);
      w_[d] = Whole::fromDecimal(text);
      FUZZ_CHECK(mpz_set_str(m(d), text.c_str(), 10) == 0);
      break;
    }
    case Op::FromBoundaryText: {
      const std::string text = pickBoundaryText(in, m(d));
      w_[d] = Whole::fromDecimal(text);
      break;
    }
    case Op::FromAnyText: {
      const std::string text = pickAnyText(in);
      const bool valid = isDecimal(text);
      try {
        w_[d] = Whole::fromDecimal(text);
        FUZZ_CHECK(valid);
        FUZZ_CHECK(mpz_set_str(m(d), text.c_str(), 10) == 0);
      } catch (const std::invalid_argument&) {
        FUZZ_CHECK(!valid); // and the register keeps its value
      }
      break;
    }
    case Op::Add:
      w_[d] = w_[a] + w_[b];
      mpz_add(m(d), m(a), m(b));
      break;
    case Op::Subtract:
      w_[d] = w_[a] - w_[b];
      mpz_sub(m(d), m(a), m(b));
      break;
    case Op::Negate:
      w_[d] = -w_[a];
      mpz_neg(m(d), m(a));
      break;
    case Op::AddAssign: // d == a adds a value to itself
      w_[d] += w_[a];
      mpz_add(m(d), m(d), m(a));
      break;
    case Op::SubtractAssign:
      w_[d] -= w_[a];
      mpz_sub(m(d), m(d), m(a));
      break;
    case Op::Remainder:
      if (mpz_sgn(m(b)) == 0) {
        bool threw = false;
        try {
          w_[d] = w_[a] % w_[b];
        } catch (const std::domain_error&) {
          threw = true;
        }
        FUZZ_CHECK(threw);
      } else {
        w_[d] = w_[a] % w_[b];
        mpz_tdiv_r(m(d), m(a), m(b));
      }
      break;
    case Op::Compare:
      checkOrder(w_[a], w_[b], m(a), m(b));
      checkValue(w_[a], m(a));
      break;
    case Op::Copy: {
      const Whole copy{w_[a]};
      checkValue(copy, m(a));
      checkValue(w_[a], m(a));
      w_[d] = copy;
      mpz_set(m(d), m(a));
      break;
    }
    case Op::CopyAssign: // d == a assigns a value to itself
      w_[d] = w_[a];
      mpz_set(m(d), m(a));
      break;
    case Op::MoveConstruct: {
      Mpz old;
      mpz_set(old.get(), m(a));
      Whole moved{std::move(w_[a])};
      checkValue(moved, old.get());
      FUZZ_CHECK(w_[a] == 0 && w_[a].fitsInt64()); // the source is promised to hold 0
      mpz_set_ui(m(a), 0);
      w_[d] = std::move(moved);
      mpz_set(m(d), old.get());
      Mpz leftBehind;
      adoptUnspecified(moved, leftBehind.get());
      break;
    }
    case Op::MoveAssign:
      w_[d] = std::move(w_[a]); // d == a moves a value onto itself
      if (a == d) {
        adoptUnspecified(w_[d], m(d));
      } else {
        mpz_set(m(d), m(a));
        adoptUnspecified(w_[a], m(a));
      }
      break;
    case Op::Swap:
      std::swap(w_[a], w_[b]);
      mpz_swap(m(a), m(b));
      checkValue(w_[a], m(a));
      checkValue(w_[b], m(b));
      break;
    case Op::Sequence: {
      // first, second, ... stepping by second - first: each element one addition on from
      // the one before.
      Mpz expected;
      Mpz stride;
      mpz_set(expected.get(), m(a));
      mpz_sub(stride.get(), m(b), m(a));
      const auto sequence = seq::enumFromThen(w_[a], w_[b]);
      FUZZ_CHECK(seq::isNonEmpty(sequence));
      auto at = sequence.begin();
      const std::size_t count = in.next() % 8;
      for (std::size_t i = 0; i < count; ++i, ++at) {
        checkValue(*at, expected.get());
        mpz_add(expected.get(), expected.get(), stride.get());
      }
      break;
    }
    case Op::Classify: {
      Mpz expected;
      if (mpz_sgn(m(a)) == 0) {
        mpz_set_si(expected.get(), 16);
      } else if (mpz_cmp_si(m(a), 1) == 0) {
        mpz_set_si(expected.get(), 3);
      } else if (mpz_sgn(m(a)) < 0) {
        mpz_set_si(expected.get(), 0);
      } else if (mpz_fdiv_ui(m(a), 17) == 2) {
        mpz_set_si(expected.get(), -43);
      } else {
        mpz_add_ui(expected.get(), m(a), 3);
      }
      checkValue(Main::classifyNumber(w_[a]), expected.get());
      break;
    }
    case Op::Count:
      break;
    }
    checkValue(w_[d], m(d));
  }

  std::array<Whole, registerCount> w_{};
  std::array<Mpz, registerCount> m_{};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Bytes in(data, size);
  Machine machine;
  machine.run(in);
  return 0;
}
