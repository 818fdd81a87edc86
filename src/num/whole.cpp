#include "num/whole.hpp"

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>

namespace num {

const __mpz_struct* Whole::operand(const Whole& w, __mpz_struct& scratch,
                                   mp_limb_t& limb) noexcept {
  if (w.big_) return &w.rep_.mpz;
  const std::int64_t v = w.rep_.small;
  // The magnitude in unsigned arithmetic, so INT64_MIN needs no negation that overflows.
  limb = v < 0 ? 0 - static_cast<mp_limb_t>(v) : static_cast<mp_limb_t>(v);
  scratch._mp_alloc = 0; // read-only: GMP never frees or grows it
  scratch._mp_size = v < 0 ? -1 : (v > 0 ? 1 : 0);
  scratch._mp_d = &limb;
  return &scratch;
}

Whole Whole::adopt(__mpz_struct& value) noexcept {
  Whole result;
  result.rep_.mpz = value;
  result.big_ = true;
  result.normalize();
  return result;
}

void Whole::normalize() noexcept {
  if (big_ && mpz_fits_slong_p(&rep_.mpz) != 0) {
    const std::int64_t v = mpz_get_si(&rep_.mpz);
    clearBig();
    rep_.small = v;
    big_ = false;
  }
}

void Whole::clearBig() noexcept {
  mpz_clear(&rep_.mpz);
}

void Whole::copyBig(const Whole& other) {
  mpz_init_set(&rep_.mpz, &other.rep_.mpz);
  big_ = true;
}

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

int Whole::compareBig(const Whole& a, const Whole& b) noexcept {
  if (a.big_ && b.big_) return mpz_cmp(&a.rep_.mpz, &b.rep_.mpz);
  // One form per value: a big value lies beyond every inline one, on the side of its sign.
  return a.big_ ? mpz_sgn(&a.rep_.mpz) : -mpz_sgn(&b.rep_.mpz);
}

Whole Whole::addSlow(const Whole& a, const Whole& b) {
  __mpz_struct sa;
  __mpz_struct sb;
  __mpz_struct r;
  mp_limb_t la;
  mp_limb_t lb;
  mpz_init(&r);
  mpz_add(&r, operand(a, sa, la), operand(b, sb, lb));
  return adopt(r);
}

Whole Whole::subSlow(const Whole& a, const Whole& b) {
  __mpz_struct sa;
  __mpz_struct sb;
  __mpz_struct r;
  mp_limb_t la;
  mp_limb_t lb;
  mpz_init(&r);
  mpz_sub(&r, operand(a, sa, la), operand(b, sb, lb));
  return adopt(r);
}

Whole Whole::negSlow(const Whole& a) {
  __mpz_struct sa;
  __mpz_struct r;
  mp_limb_t la;
  mpz_init(&r);
  mpz_neg(&r, operand(a, sa, la));
  return adopt(r);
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
    const auto r = static_cast<std::int64_t>(mpz_tdiv_ui(&a.rep_.mpz, magnitude));
    return Whole{mpz_sgn(&a.rep_.mpz) < 0 ? -r : r};
  }
  __mpz_struct sa;
  __mpz_struct sb;
  __mpz_struct r;
  mp_limb_t la;
  mp_limb_t lb;
  mpz_init(&r);
  mpz_tdiv_r(&r, operand(a, sa, la), operand(b, sb, lb));
  return adopt(r);
}

Whole& Whole::addAssignSlow(const Whole& b) {
  if (!big_) return *this = addSlow(*this, b);
  __mpz_struct sb;
  mp_limb_t lb;
  mpz_add(&rep_.mpz, &rep_.mpz, operand(b, sb, lb));
  normalize();
  return *this;
}

Whole& Whole::subAssignSlow(const Whole& b) {
  if (!big_) return *this = subSlow(*this, b);
  __mpz_struct sb;
  mp_limb_t lb;
  mpz_sub(&rep_.mpz, &rep_.mpz, operand(b, sb, lb));
  normalize();
  return *this;
}

std::string Whole::toDecimal() const {
  if (!big_) return std::to_string(rep_.small);              // sized once, digits written in place
  std::string text(mpz_sizeinbase(&rep_.mpz, 10) + 2, '\0'); // sign and terminator
  mpz_get_str(text.data(), 10, &rep_.mpz);
  text.resize(std::strlen(text.c_str()));
  return text;
}

Whole Whole::fromDecimal(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    throw std::invalid_argument("not a decimal whole number");
  std::int64_t small = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), small);
  if (error == std::errc{}) return Whole{small};
  __mpz_struct r;
  mpz_init_set_str(&r, std::string{text}.c_str(), 10);
  return adopt(r);
}

} // namespace num
