#pragma once

#include <compare>
#include <cstdint>
#include <gmp.h>
#include <string>
#include <string_view>

namespace num {

static_assert(sizeof(long) == sizeof(std::int64_t), "GMP's si functions must take an int64");
// Every int64 magnitude is one whole limb: lent to GMP as one, and read back from one.
static_assert(GMP_NUMB_BITS == 64, "a limb must hold 64 value bits");

// A signed integer of unbounded size. A value in the int64 range is held inline and never
// reaches GMP; only a value outside it is an mpz. Every operation puts its result back in
// the inline form when it fits, so each value has exactly one representation.
class Whole {
public:
  // The union's other bytes are left alone: writing only the int64 keeps the fast path to
  // one store.
  constexpr Whole() noexcept { rep_.small = 0; }
  // Implicit, like an integer literal: `n == 0`, `n + 3`.
  constexpr Whole(std::int64_t value) noexcept { rep_.small = value; } // NOLINT(*-explicit-*)
  // Decimal digits with an optional leading '-'; throws std::invalid_argument otherwise.
  static Whole fromDecimal(std::string_view text);

  Whole(const Whole& other) {
    if (other.big_) {
      copyBig(other);
    } else {
      rep_.small = other.rep_.small;
    }
  }
  // Takes the mpz's limbs; the source is left holding 0.
  Whole(Whole&& other) noexcept : rep_(other.rep_), big_(other.big_) { other.reset(); }
  Whole& operator=(const Whole& other) {
    if (big_ || other.big_) {
      assignSlow(other);
    } else {
      rep_.small = other.rep_.small;
    }
    return *this;
  }
  Whole& operator=(Whole&& other) noexcept {
    if (this != &other) {
      if (big_) clearBig();
      rep_ = other.rep_;
      big_ = other.big_;
      other.reset();
    }
    return *this;
  }
  ~Whole() {
    if (big_) clearBig();
  }

  bool fitsInt64() const noexcept { return !big_; }
  // Precondition: fitsInt64().
  std::int64_t toInt64() const noexcept { return rep_.small; }
  std::string toDecimal() const {
    if (!big_) [[likely]]
      return std::to_string(rep_.small);
    return bigToDecimal();
  }

  friend bool operator==(const Whole& a, const Whole& b) noexcept {
    if (!(a.big_ | b.big_)) [[likely]]
      return a.rep_.small == b.rep_.small;
    return (a.big_ & b.big_) && mpz_cmp(&a.rep_.mpz, &b.rep_.mpz) == 0; // one form per value
  }
  friend std::strong_ordering operator<=>(const Whole& a, const Whole& b) noexcept {
    if (!(a.big_ | b.big_)) [[likely]]
      return a.rep_.small <=> b.rep_.small;
    return compareBig(a, b) <=> 0;
  }
  // Spelled out, so that the inline case is one comparison rather than an ordering tested.
  friend bool operator<(const Whole& a, const Whole& b) noexcept {
    if (!(a.big_ | b.big_)) [[likely]]
      return a.rep_.small < b.rep_.small;
    return compareBig(a, b) < 0;
  }
  friend bool operator>(const Whole& a, const Whole& b) noexcept { return b < a; }
  friend bool operator<=(const Whole& a, const Whole& b) noexcept { return !(b < a); }
  friend bool operator>=(const Whole& a, const Whole& b) noexcept { return !(a < b); }

  friend Whole operator+(const Whole& a, const Whole& b) {
    std::int64_t r;
    if (!(a.big_ | b.big_) && !__builtin_add_overflow(a.rep_.small, b.rep_.small, &r)) [[likely]]
      return Whole{r};
    return addSlow(a, b);
  }
  friend Whole operator-(const Whole& a, const Whole& b) {
    std::int64_t r;
    if (!(a.big_ | b.big_) && !__builtin_sub_overflow(a.rep_.small, b.rep_.small, &r)) [[likely]]
      return Whole{r};
    return subSlow(a, b);
  }
  friend Whole operator-(const Whole& a) {
    std::int64_t r;
    if (!a.big_ && !__builtin_sub_overflow(std::int64_t{0}, a.rep_.small, &r)) [[likely]]
      return Whole{r};
    return negSlow(a);
  }
  // Truncating remainder: its sign is the dividend's, as for C++'s built-in %, so
  // -7 % 3 == -1 and 7 % -3 == 1. Throws std::domain_error for a zero divisor.
  friend Whole operator%(const Whole& a, const Whole& b) {
    if (!(a.big_ | b.big_) && b.rep_.small > 0) [[likely]]
      return Whole{a.rep_.small % b.rep_.small};
    return remSlow(a, b);
  }

  Whole& operator+=(const Whole& b) {
    std::int64_t r;
    if (!(big_ | b.big_) && !__builtin_add_overflow(rep_.small, b.rep_.small, &r)) [[likely]] {
      rep_.small = r;
      return *this;
    }
    return addAssignSlow(b);
  }
  Whole& operator-=(const Whole& b) {
    std::int64_t r;
    if (!(big_ | b.big_) && !__builtin_sub_overflow(rep_.small, b.rep_.small, &r)) [[likely]] {
      rep_.small = r;
      return *this;
    }
    return subAssignSlow(b);
  }

private:
  // The rare paths, out of line and grouped in whole.cpp.
  static Whole addSlow(const Whole& a, const Whole& b);
  static Whole subSlow(const Whole& a, const Whole& b);
  static Whole negSlow(const Whole& a);
  static Whole remSlow(const Whole& a, const Whole& b);
  Whole& addAssignSlow(const Whole& b);
  Whole& subAssignSlow(const Whole& b);
  void copyBig(const Whole& other);
  void assignSlow(const Whole& other);
  void clearBig() noexcept;
  // A big result computed in place by `compute(mpz_ptr)`, then put back in the inline form
  // when it fits.
  template <class Compute> static Whole bigResult(Compute compute);
  // At least one of the two is big: GMP for two big ones, else the big one's sign decides,
  // since a big value lies beyond every inline one.
  static int compareBig(const Whole& a, const Whole& b) noexcept {
    if (a.big_ & b.big_) return mpz_cmp(&a.rep_.mpz, &b.rep_.mpz);
    return a.big_ ? mpz_sgn(&a.rep_.mpz) : -mpz_sgn(&b.rep_.mpz);
  }
  std::string bigToDecimal() const;
  void normalize() noexcept;
  // An inline value lent to GMP as a read-only mpz (mpz_roinit_n), its one limb beside it.
  struct Lent {
    __mpz_struct mpz;
    mp_limb_t limb;
  };
  // The value as a GMP operand: a big one as it is, an inline one through `lent`.
  static mpz_srcptr operand(const Whole& w, Lent& lent) noexcept;

  void reset() noexcept {
    rep_.small = 0;
    big_ = false;
  }

  // Trivially copyable, so a move copies the whole object, whichever member is active.
  union Rep {
    std::int64_t small;
    __mpz_struct mpz;
  };
  Rep rep_; // NOLINT(*-member-init): written by every constructor
  bool big_ = false;
};

} // namespace num
