/*
 * Carries out whole-number operations with GMP where the inline int64 form is not enough, and
 * converts to and from decimal text. A value lies in rep_.small or, when big_ is set, in rep_.mpz.
 * Slow operators lend inline operands to GMP through operand, compute in bigResult, and finish in
 * normalize, which brings a result that fits back to the inline form. Compound assignment works in
 * place if the target is already big.
 */
#include "num/whole.hpp"

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>

namespace num {

// The returned pointer refers to w or to lent, so both must outlive its use. A lent number is
// read-only and must not be cleared.
mpz_srcptr Whole::operand(const Whole& w, Lent& lent) noexcept {
  if (w.big_) return &w.rep_.mpz;
  const std::int64_t v = w.rep_.small;
  // The magnitude in unsigned arithmetic, so INT64_MIN needs no negation that overflows.
  lent.limb = v < 0 ? 0 - static_cast<mp_limb_t>(v) : static_cast<mp_limb_t>(v);
  return mpz_roinit_n(&lent.mpz, &lent.limb, v < 0 ? -1 : (v > 0 ? 1 : 0));
}

// The result is a separate object, so the caller may assign it over one of its operands.
template <class Compute> Whole Whole::bigResult(Compute compute) {
  Whole result;
  mpz_init(&result.rep_.mpz);
  result.big_ = true;
  compute(&result.rep_.mpz);
  result.normalize();
  return result;
}

void Whole::normalize() noexcept {
  if (!big_) return;
  const mpz_srcptr z = &rep_.mpz;
  // Fits in an int64: at most one limb, below 2^63 when positive, at most 2^63 when negative.
  if (mpz_size(z) > 1) return;
  // Zero has no limbs; mpz_getlimbn then returns 0, and the value goes inline as 0.
  const mp_limb_t magnitude = mpz_getlimbn(z, 0);
  constexpr mp_limb_t positiveLimit = mp_limb_t{1} << 63;
  const bool negative = mpz_sgn(z) < 0;
  // A magnitude of exactly 2^63 stays big when positive but goes inline as INT64_MIN when
  // negative.
  if (negative ? magnitude > positiveLimit : magnitude >= positiveLimit) return;
  const auto value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
  // The value must be read out before this, as clearing frees the limbs.
  clearBig();
  rep_.small = value;
  big_ = false;
}

void Whole::clearBig() noexcept {
  mpz_clear(&rep_.mpz);
}

// Needs a big other and no live mpz here, whose limbs would leak.
void Whole::copyBig(const Whole& other) {
  mpz_init_set(&rep_.mpz, &other.rep_.mpz);
  big_ = true;
}

// At least one side must be big: the last branch reads other's mpz unchecked.
void Whole::assignSlow(const Whole& other) {
  if (this == &other) return;
  if (big_ && other.big_) {
    mpz_set(&rep_.mpz, &other.rep_.mpz);
  } else if (big_) {
    clearBig();
    reset();
    rep_.small = other.rep_.small;
  } else {
    copyBig(other);
  }
}

Whole Whole::addSlow(const Whole& a, const Whole& b) {
  Lent la;
  Lent lb;
  return bigResult([x = operand(a, la), y = operand(b, lb)](mpz_ptr r) { mpz_add(r, x, y); });
}

Whole Whole::subSlow(const Whole& a, const Whole& b) {
  Lent la;
  Lent lb;
  return bigResult([x = operand(a, la), y = operand(b, lb)](mpz_ptr r) { mpz_sub(r, x, y); });
}

Whole Whole::negSlow(const Whole& a) {
  Lent la;
  return bigResult([x = operand(a, la)](mpz_ptr r) { mpz_neg(r, x); });
}

Whole Whole::remSlow(const Whole& a, const Whole& b) {
  if (!b.big_) {
    if (b.rep_.small == 0) throw std::domain_error("remainder by zero");
    // INT64_MIN % -1 overflows in the built-in operator; every remainder by -1 is 0.
    if (b.rep_.small == -1) return Whole{};
    if (!a.big_) return Whole{a.rep_.small % b.rep_.small};
    // A big dividend by an inline divisor: the magnitude of the remainder is below the
    // divisor's, so GMP can hand it back as a machine word with no allocation.
    const std::int64_t d = b.rep_.small;
    const auto magnitude =
        d < 0 ? 0 - static_cast<unsigned long>(d) : static_cast<unsigned long>(d);
    // Below 2^63, so both the cast and the negation fit. The sign follows the dividend: -2^64 by
    // 10 gives magnitude 6, then -6.
    const auto r = static_cast<std::int64_t>(mpz_tdiv_ui(&a.rep_.mpz, magnitude));
    return Whole{mpz_sgn(&a.rep_.mpz) < 0 ? -r : r};
  }
  // The divisor is big here, the dividend perhaps inline: INT64_MIN by 2^63 gives 0, which
  // normalize makes inline.
  Lent la;
  Lent lb;
  return bigResult([x = operand(a, la), y = operand(b, lb)](mpz_ptr r) { mpz_tdiv_r(r, x, y); });
}

Whole& Whole::addAssignSlow(const Whole& b) {
  if (!big_) return *this = addSlow(*this, b);
  Lent lb;
  // b may be this very object, since GMP lets the result overlap its operands.
  mpz_add(&rep_.mpz, &rep_.mpz, operand(b, lb));
  normalize();
  return *this;
}

Whole& Whole::subAssignSlow(const Whole& b) {
  if (!big_) return *this = subSlow(*this, b);
  Lent lb;
  mpz_sub(&rep_.mpz, &rep_.mpz, operand(b, lb));
  normalize();
  return *this;
}

std::string Whole::bigToDecimal() const {
  std::string text(mpz_sizeinbase(&rep_.mpz, 10) + 2, '\0'); // sign and terminator
  mpz_get_str(text.data(), 10, &rep_.mpz);
  // mpz_sizeinbase may count one digit too many, so the length is taken from the terminator.
  text.resize(std::strlen(text.c_str()));
  return text;
}

Whole Whole::fromDecimal(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  // Checked first because from_chars stops at the first non-digit and would read "12x" as 12.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    throw std::invalid_argument("not a decimal whole number");
  std::int64_t small = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), small);
  // After the check above, only a value out of range can fail, such as 9223372036854775808, and
  // that goes to GMP.
  if (error == std::errc{}) return Whole{small};
  const std::string terminated{text};
  return bigResult([&terminated](mpz_ptr r) { mpz_set_str(r, terminated.c_str(), 10); });
}

} // namespace num
