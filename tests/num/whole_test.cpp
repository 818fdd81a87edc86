/*
 * Checks num::Whole, an integer held inline while it fits int64 and in a big form otherwise,
 * against GMP and against known texts. Operands are mostly decimal strings, parsed once into Whole
 * and once into the Mpz wrapper; the operation runs on both sides and expectSameValue compares the
 * outcomes, including which representation was chosen. Further tests cover printing, ordering,
 * copying and moving, rejected input and division by zero. The last test counts GMP allocations to
 * tell whether in-range work stayed inline, so its inputs have to be built before a counter
 * starts.
 */
#include "num/whole.hpp"
#include "support/gmp_allocations.hpp"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gmp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using numtest::GmpAllocations;

using num::Whole;

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// The values around the edges of the inline range, as text: nothing wider than int64 is built
// by the compiler.
const std::string maxText = "9223372036854775807";          // INT64_MAX
const std::string minText = "-9223372036854775808";         // INT64_MIN
const std::string maxPlus1 = "9223372036854775808";         // INT64_MAX + 1 == -INT64_MIN
const std::string minMinus1 = "-9223372036854775809";       // INT64_MIN - 1
const std::string pow64 = "18446744073709551616";           // 2^64
const std::string negPow64 = "-18446744073709551616";       // -2^64
const std::string pow64Minus1 = "18446744073709551615";     // 2^64 - 1
const std::string pow64Plus1 = "18446744073709551617";      // 2^64 + 1
const std::string negPow64Minus1 = "-18446744073709551617"; // -2^64 - 1

// Appends part to an empty string times times, so a count of zero or less gives an empty text.
std::string repeat(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Namespace-scope strings in one source file are initialised in the order they are defined, so
// hugeText is complete before negHugeText below reads it. Ten digits taken 30 times give the 300.
const std::string hugeText = repeat("1234567890", 30); // 300 digits
const std::string negHugeText = "-" + hugeText;

// The reference: GMP's own integers, used on the decimal texts directly.
class Mpz {
public:
  // Starts at 0, which makes a default Mpz a ready destination for a GMP result.
  Mpz() { mpz_init(value_); }
  explicit Mpz(const std::string& text) {
    // GMP initialises value_ even when the text does not parse. A constructor that throws never
    // gets its destructor run, so the failure branch has to clear value_ itself or its memory
    // would leak.
    if (mpz_init_set_str(value_, text.c_str(), 10) != 0) {
      mpz_clear(value_);
      throw std::invalid_argument("bad reference text: " + text);
    }
  }
  // An mpz_t holds a pointer to its limbs. A memberwise copy would share them, and both
  // destructors would then clear the same memory. Declaring the copy operations deleted also
  // leaves the class without moves.
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  ~Mpz() { mpz_clear(value_); }

  // The non-const overload serves as the destination of GMP calls, the const one as a source
  // operand, so a const reference value cannot be overwritten by mistake.
  mpz_ptr get() noexcept { return value_; }
  mpz_srcptr get() const noexcept { return value_; }

  std::string decimal() const {
    // mpz_sizeinbase leaves out the sign and may be one too high for base 10; the extra 2 make
    // room for a minus and the closing NUL. For -43 that is at least 2 + 2 = 4 characters, just
    // enough for the text and its NUL.
    std::string text(mpz_sizeinbase(value_, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, value_);
    // Cuts the buffer at the NUL GMP wrote. Without this the spare characters would stay in the
    // string and make it unequal to the same digits from toDecimal.
    text.resize(std::strlen(text.c_str()));
    return text;
  }

private:
  mpz_t value_;
};

// mpz_cmp promises only the sign of its result, not -1, 0 or 1, so the sign is what gets mapped.
std::strong_ordering orderingOf(int comparison) {
  if (comparison < 0) return std::strong_ordering::less;
  if (comparison > 0) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

// Same value as the reference, in the one form that value has.
void expectSameValue(const Whole& actual, const Mpz& expected) {
  const std::string text = expected.decimal();
  EXPECT_EQ(actual.toDecimal(), text);
  // The GMP test is for a long, so this relies on long being 64 bits wide. With it,
  // 9223372036854775807 must report that it fits, and 9223372036854775808 must not.
  const bool fits = mpz_fits_slong_p(expected.get()) != 0;
  EXPECT_EQ(actual.fitsInt64(), fits) << "representation of " << text;
  // Both sides have to agree before the value is read as a machine integer: mpz_get_si keeps just
  // the low bits of a number that is too large. A disagreement has already been recorded by the
  // check above.
  if (fits && actual.fitsInt64()) {
    const std::int64_t small = mpz_get_si(expected.get());
    EXPECT_EQ(actual.toInt64(), small);
    EXPECT_TRUE(actual == Whole{small}) << text;
  }
  // Compares a computed value with a parsed one, so equality must hold whichever route produced
  // the number.
  EXPECT_TRUE(actual == Whole::fromDecimal(text)) << text;
}

enum class Op { Add, Sub, Neg, Rem };

const char* nameOf(Op op) {
  switch (op) {
  case Op::Add:
    return "+";
  case Op::Sub:
    return "-";
  case Op::Neg:
    return "unary -";
  case Op::Rem:
    return "%";
  }
  // Reached only by a value that is none of the enumerators; it gives the function a result on
  // every path.
  return "?";
}

// One row of operands, without an expected result: the test works that out with GMP, so a new row
// needs no hand calculation.
struct ArithmeticCase {
  Op op;
  std::string left;
  std::string right; // unused by Neg, but still compared with `left`
};

// Rows may be added freely except that a Rem row needs a nonzero right operand, because GMP's
// division cannot take a zero divisor. An example of coming back into range is -2^64 + 2^63 =
// -2^63, which is INT64_MIN and must be inline again.
std::vector<ArithmeticCase> arithmeticCases() {
  return {
      // Addition: into the big form both ways, and back into range.
      {Op::Add, "1", "2"},
      {Op::Add, maxText, "0"},
      {Op::Add, maxText, "1"},
      {Op::Add, "1", maxText},
      {Op::Add, maxText, maxText},
      {Op::Add, minText, "-1"},
      {Op::Add, minText, minText},
      {Op::Add, maxText, minText},
      {Op::Add, maxPlus1, "-1"},
      {Op::Add, minMinus1, "1"},
      {Op::Add, maxPlus1, minText},
      {Op::Add, pow64, negPow64},
      {Op::Add, negPow64, maxPlus1},
      {Op::Add, "0", maxPlus1},
      {Op::Add, hugeText, "1"},
      {Op::Add, hugeText, negHugeText},
      {Op::Add, hugeText, hugeText},
      {Op::Add, negHugeText, minText},
      // Subtraction: overflow upwards and downwards, and big results that come back.
      {Op::Sub, "5", "7"},
      {Op::Sub, maxText, "-1"},
      {Op::Sub, minText, "1"},
      {Op::Sub, "0", minText},
      {Op::Sub, "-1", minText},
      {Op::Sub, "-1", maxText},
      {Op::Sub, "-2", maxText},
      {Op::Sub, minText, maxText},
      {Op::Sub, maxText, minText},
      {Op::Sub, maxPlus1, "1"},
      {Op::Sub, minMinus1, "-1"},
      {Op::Sub, pow64, pow64},
      {Op::Sub, pow64, pow64Minus1},
      {Op::Sub, maxPlus1, pow64},
      {Op::Sub, hugeText, hugeText},
      {Op::Sub, "1", hugeText},
      {Op::Sub, negHugeText, hugeText},
      // Negation: -INT64_MIN is the one inline value whose negation is big.
      {Op::Neg, "0", "0"},
      {Op::Neg, "1", "0"},
      {Op::Neg, "-43", "0"},
      {Op::Neg, maxText, "0"},
      {Op::Neg, minText, "0"},
      {Op::Neg, maxPlus1, "0"},
      {Op::Neg, minMinus1, "0"},
      {Op::Neg, pow64, "0"},
      {Op::Neg, negPow64, "0"},
      {Op::Neg, hugeText, "0"},
      {Op::Neg, negHugeText, "0"},
      // Remainder: truncating, so its sign is the dividend's.
      {Op::Rem, "7", "3"},
      {Op::Rem, "-7", "3"},
      {Op::Rem, "7", "-3"},
      {Op::Rem, "-7", "-3"},
      {Op::Rem, "0", "5"},
      {Op::Rem, "0", "-5"},
      {Op::Rem, minText, "-1"},
      {Op::Rem, maxText, "-1"},
      {Op::Rem, minText, "1"},
      {Op::Rem, minText, "17"},
      {Op::Rem, minText, "-17"},
      {Op::Rem, minText, maxText},
      {Op::Rem, maxText, minText},
      {Op::Rem, minText, minText},
      {Op::Rem, maxText, "17"},
      {Op::Rem, pow64, "17"},
      {Op::Rem, pow64Plus1, "17"},
      {Op::Rem, negPow64, "17"},
      {Op::Rem, negPow64Minus1, "17"},
      {Op::Rem, pow64, "-17"},
      {Op::Rem, negPow64Minus1, "-17"},
      {Op::Rem, hugeText, "17"},
      {Op::Rem, negHugeText, "17"},
      {Op::Rem, hugeText, "-17"},
      {Op::Rem, negHugeText, "-17"},
      {Op::Rem, hugeText, "-1"},
      {Op::Rem, maxPlus1, minText},
      {Op::Rem, minMinus1, minText},
      {Op::Rem, pow64Plus1, minText},
      {Op::Rem, pow64Minus1, maxText},
      {Op::Rem, "5", pow64},
      {Op::Rem, "-5", negPow64},
      {Op::Rem, minText, maxPlus1},
      {Op::Rem, maxText, maxPlus1},
      {Op::Rem, minMinus1, maxPlus1},
      {Op::Rem, pow64, maxPlus1},
      {Op::Rem, hugeText, pow64},
      {Op::Rem, negHugeText, pow64Plus1},
      {Op::Rem, hugeText, negHugeText},
  };
}

// Runs each row through Whole and GMP. For 0 - INT64_MIN, GMP gives 9223372036854775808, so
// expectSameValue demands both that text and the big form.
TEST(Whole, ArithmeticAndOrderAgreeWithGmpAcrossTheInt64Edges) {
  for (const ArithmeticCase& c : arithmeticCases()) {
    SCOPED_TRACE(c.left + " " + nameOf(c.op) + " " + c.right);
    const Whole left = Whole::fromDecimal(c.left);
    const Whole right = Whole::fromDecimal(c.right);
    const Mpz refLeft{c.left};
    const Mpz refRight{c.right};
    Mpz expected;

    switch (c.op) {
    case Op::Add: {
      mpz_add(expected.get(), refLeft.get(), refRight.get());
      expectSameValue(left + right, expected);
      // The compound form works on a copy, as left is still needed unchanged for the comparisons
      // after the switch.
      Whole compound = left;
      compound += right;
      expectSameValue(compound, expected);
      break;
    }
    case Op::Sub: {
      mpz_sub(expected.get(), refLeft.get(), refRight.get());
      expectSameValue(left - right, expected);
      Whole compound = left;
      compound -= right;
      expectSameValue(compound, expected);
      break;
    }
    case Op::Neg:
      mpz_neg(expected.get(), refLeft.get());
      expectSameValue(-left, expected);
      break;
    case Op::Rem:
      // The tdiv family truncates the quotient towards zero, matching C++'s %. For -7 and 3 the
      // quotient is -2 and the remainder -1; a flooring division would give 2.
      mpz_tdiv_r(expected.get(), refLeft.get(), refRight.get());
      expectSameValue(left % right, expected);
      break;
    }

    // Every row's operands are compared as well, in both orders.
    const int reference = mpz_cmp(refLeft.get(), refRight.get());
    EXPECT_TRUE((left <=> right) == orderingOf(reference));
    // Swapping the operands flips the sign of the comparison, so the negated reference is the
    // expected order.
    EXPECT_TRUE((right <=> left) == orderingOf(-reference));
    EXPECT_EQ(left == right, reference == 0);
    EXPECT_EQ(left != right, reference != 0);
    EXPECT_EQ(left < right, reference < 0);
  }
}

// The right operand is the object being written, so an implementation that changed its target
// before it had finished reading the operand would fail here. Starting from INT64_MAX, += also has
// to switch x from inline to big while same refers to it.
TEST(Whole, CompoundAssignmentWithItselfAgreesWithGmp) {
  for (const std::string& text : {std::string{"3"}, maxText, minText, maxPlus1, hugeText}) {
    SCOPED_TRACE(text);
    const Mpz ref{text};
    Mpz doubled;
    mpz_add(doubled.get(), ref.get(), ref.get());
    Whole x = Whole::fromDecimal(text);
    const Whole& same = x;
    x += same;
    expectSameValue(x, doubled);
    // same now names the doubled value, so the difference is 0 whatever the starting text. It must
    // be inline again even when x was big just before.
    x -= same;
    EXPECT_TRUE(x.fitsInt64());
    EXPECT_TRUE(x == 0);
  }
}

TEST(Whole, PrintsItsDecimalForm) {
  // The value stays inline up to 2^62; the next doubling gives 2^63, and the rest run on the big
  // form.
  Whole pow2 = 1; // 2^1000, 302 digits, made by doubling
  for (int i = 0; i < 1000; ++i) pow2 = pow2 + pow2;
  Mpz refPow2;
  mpz_ui_pow_ui(refPow2.get(), 2, 1000);
  const std::string pow2Text = refPow2.decimal();
  // Guards the reference text itself, and stops the test here if it is wrong, since two rows below
  // depend on it.
  ASSERT_EQ(pow2Text.size(), 302U);

  // Evaluated from the left, with a Whole on the left of each +, so no int64 addition can
  // overflow: 2^63 - 1, then 2^63, then 2^64 - 1, then 2^64.
  const Whole twoTo64 = Whole{int64Max} + 1 + Whole{int64Max} + 1;
  const struct {
    Whole value;
    std::string text;
  } cases[] = {
      {0, "0"},
      {-43, "-43"},
      {int64Min, minText},
      {int64Max, maxText},
      {twoTo64, pow64},
      {-twoTo64, negPow64},
      {Whole{int64Min} + Whole{int64Min}, negPow64},
      {pow2, pow2Text},
      {-pow2, "-" + pow2Text},
      {Whole::fromDecimal(hugeText), hugeText},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.toDecimal(), c.text);
}

TEST(Whole, OrdersValuesAcrossBothRepresentations) {
  // Ascending; each value is compared with every other one.
  const std::vector<std::string> ascending{
      negHugeText, negPow64Minus1, negPow64, minMinus1, minText,    "-43",   "-1", "0",
      "1",         maxText,        maxPlus1, pow64,     pow64Plus1, hugeText};
  std::vector<Whole> values;
  for (const std::string& text : ascending) values.push_back(Whole::fromDecimal(text));
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = 0; j < values.size(); ++j) {
      SCOPED_TRACE(ascending[i] + " vs " + ascending[j]);
      EXPECT_TRUE((values[i] <=> values[j]) == (i <=> j));
      EXPECT_EQ(values[i] == values[j], i == j);
      EXPECT_EQ(values[i] < values[j], i < j);
      EXPECT_EQ(values[i] <= values[j], i <= j);
      EXPECT_EQ(values[i] > values[j], i > j);
      EXPECT_EQ(values[i] >= values[j], i >= j);
    }
  }
}

TEST(Whole, CopiesAndMovesEitherRepresentation) {
  // The inner loop pairs each of these with each other one as source and target, so assignment is
  // tried from inline to inline, inline to big, big to inline and big to big.
  const std::vector<std::string> texts{"0", "-43", minText, maxPlus1, hugeText, negHugeText};
  for (const std::string& source : texts) {
    const Whole original = Whole::fromDecimal(source);
    {
      SCOPED_TRACE("copy and self-assignment of " + source);
      Whole copy{original};
      EXPECT_EQ(copy.toDecimal(), source);
      const Whole& alias = copy;
      copy = alias;
      EXPECT_EQ(copy.toDecimal(), source);
      // Moving a value onto itself must keep it. An assignment that emptied its source after
      // taking the value would leave 0 here.
      Whole& moveAlias = copy;
      copy = std::move(moveAlias);
      EXPECT_EQ(copy.toDecimal(), source);
    }
    {
      SCOPED_TRACE("move construction from " + source);
      Whole from{original};
      Whole to{std::move(from)};
      EXPECT_EQ(to.toDecimal(), source);
      EXPECT_TRUE(from == 0); // NOLINT(bugprone-use-after-move): left holding 0
      // from holds 0 at this point, so adding original must give exactly the source value.
      from += original;       // and still usable
      EXPECT_EQ(from.toDecimal(), source);
    }
    for (const std::string& target : texts) {
      SCOPED_TRACE(target + " assigned " + source);
      Whole copied = Whole::fromDecimal(target);
      copied = original;
      EXPECT_EQ(copied.toDecimal(), source);
      EXPECT_TRUE(copied == original);

      Whole moved = Whole::fromDecimal(target);
      Whole from{original};
      moved = std::move(from);
      EXPECT_EQ(moved.toDecimal(), source);
      EXPECT_TRUE(from == 0); // NOLINT(bugprone-use-after-move)
      // A moved-from object must also accept a new value, which may be in either form.
      from = Whole::fromDecimal(target);
      EXPECT_EQ(from.toDecimal(), target);
    }
    // Catches a copy that shared storage with original, since the copies above have been changed,
    // moved from and destroyed by now.
    EXPECT_EQ(original.toDecimal(), source);
  }
}

TEST(Whole, FromDecimalAcceptsOnlyAnOptionalMinusAndDigits) {
  // string_view entries carry their length, which lets the row with a NUL inside keep both of its
  // characters; as a plain C string it would end after the 1 and look valid.
  const std::string_view rejected[] = {
      "",
      "-",
      "+1",
      " 1",
      "1 ",
      "1a",
      "a1",
      "--1",
      "-+1",
      "- 1",
      "0x10",
      "1-",
      "1.0",
      "\n1",
      "1,000",
      "\xd9\xa1",                        // a digit outside ASCII
      std::string_view{"1\0", 2},        // a NUL after the digits
      "123456789012345678901234567890a", // long enough that only GMP could read it
  };
  for (const std::string_view text : rejected) {
    EXPECT_THROW(static_cast<void>(Whole::fromDecimal(text)), std::invalid_argument)
        << '"' << text << '"';
  }

  // Leading zeros make a text long without making its value large, so the form must follow from
  // the value: INT64_MIN behind a run of zeros still has to be inline. A minus before zeros gives
  // plain 0.
  const struct {
    std::string text;
    std::string printed;
  } accepted[] = {
      {"0", "0"},
      {"-0", "0"},
      {"-000", "0"},
      {"007", "7"},
      {"-007", "-7"},
      {std::string(40, '0'), "0"},
      {"0000000000000000000000" + maxText, maxText},
      {"-00000000000000000000009223372036854775808", minText},
      {"-00000000000000000000009223372036854775809", minMinus1},
      {"000" + pow64, pow64},
      {"-000" + hugeText, negHugeText},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.text);
    const Whole value = Whole::fromDecimal(c.text);
    expectSameValue(value, Mpz{c.printed});
  }
}

TEST(Whole, RemainderByZeroThrowsDomainError) {
  // Zero reached in three ways: by default construction, from a text with a minus, and as the
  // difference of two big values. Each must be recognised as a zero divisor, for inline and big
  // dividends alike, 0 % 0 included.
  const Whole zeros[] = {Whole{}, Whole::fromDecimal("-0"),
                         Whole::fromDecimal(pow64) - Whole::fromDecimal(pow64)};
  for (const std::string& text :
       {std::string{"0"}, std::string{"1"}, minText, maxPlus1, negHugeText}) {
    for (const Whole& zero : zeros) {
      EXPECT_THROW(static_cast<void>(Whole::fromDecimal(text) % zero), std::domain_error) << text;
    }
  }
}

// Whether in-range work stays off GMP is observed through GMP's allocator: every way into GMP
// that makes a value (the overflow paths of +, -, unary -, += and -=, copying a big value,
// reading a big decimal) builds an mpz and so has to allocate its limbs, which the second half
// of the test confirms for each of them. Zero allocations over the in-range work therefore
// shows that none of those paths ran. It is a proxy: a GMP call that only reads (a comparison,
// a remainder to a machine word) allocates nothing and would go unseen here.
TEST(Whole, InRangeArithmeticNeverReachesGmp) {
  const std::int64_t edges[] = {int64Min, int64Min + 1, -43,          -17,     -3, -1, 0, 1, 2,
                                3,        17,           int64Max - 1, int64Max};
  std::vector<Whole> values(std::begin(edges), std::end(edges));
  std::vector<std::string> texts;
  for (const std::int64_t e : edges) texts.push_back(std::to_string(e));

  std::size_t operations = 0;
  {
    // Lives for this block, so its count covers the in-range loops and not the deliberate
    // overflows further down.
    const GmpAllocations gmp;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::int64_t x = edges[i];
      const Whole& a = values[i];
      for (std::size_t j = 0; j < values.size(); ++j) {
        const std::int64_t y = edges[j];
        const Whole& b = values[j];
        std::int64_t r = 0;
        // The builtin returns true when the exact sum does not fit. Such pairs are skipped, as
        // their result has to be big and would allocate; for the others r is the expected value.
        if (!__builtin_add_overflow(x, y, &r)) {
          EXPECT_EQ((a + b).toInt64(), r);
          Whole c = a;
          c += b;
          EXPECT_EQ(c.toInt64(), r);
          operations += 2;
        }
        if (!__builtin_sub_overflow(x, y, &r)) {
          EXPECT_EQ((a - b).toInt64(), r);
          Whole c = a;
          c -= b;
          EXPECT_EQ(c.toInt64(), r);
          operations += 2;
        }
        if (y != 0) {
          // INT64_MIN % -1 is undefined for int64, because the quotient 2^63 does not fit. Any
          // remainder by -1 is 0, so that is given directly.
          EXPECT_EQ((a % b).toInt64(), y == -1 ? 0 : x % y);
          ++operations;
        }
        EXPECT_TRUE((a <=> b) == (x <=> y));
        EXPECT_EQ(a == b, x == y);
        Whole copy = a;
        Whole moved = std::move(copy);
        copy = b;
        moved = copy;
        EXPECT_TRUE(moved == b);
        operations += 4;
      }
      // -INT64_MIN fits neither x's type nor the inline form; it is tried among the slow paths
      // instead.
      if (x != int64Min) {
        EXPECT_EQ((-a).toInt64(), -x);
        ++operations;
      }
      EXPECT_EQ(a.toDecimal(), texts[i]);
      EXPECT_TRUE(Whole::fromDecimal(texts[i]) == a);
      operations += 2;
    }
    EXPECT_EQ(gmp.count(), 0U) << "over " << operations << " in-range operations";
  }
  // Keeps the zero count from passing because little was run. The 13 edges make 169 pairs, and the
  // four comparison and copy steps alone account for 676 operations.
  EXPECT_GT(operations, 500U);

  // The counter does see each way into the big form.
  const Whole big = Whole::fromDecimal(maxPlus1);
  // Lambdas without captures convert to this plain function pointer. They share one signature,
  // though just the copy row uses its argument.
  const struct {
    const char* what;
    Whole (*run)(const Whole&);
  } slowPaths[] = {
      {"INT64_MAX + 1", [](const Whole&) { return Whole{int64Max} + 1; }},
      {"INT64_MIN - 1", [](const Whole&) { return Whole{int64Min} - 1; }},
      {"-INT64_MIN", [](const Whole&) { return -Whole{int64Min}; }},
      {"+= past INT64_MAX",
       [](const Whole&) {
         Whole w = int64Max;
         w += 1;
         return w;
       }},
      {"-= past INT64_MIN",
       [](const Whole&) {
         Whole w = int64Min;
         w -= 1;
         return w;
       }},
      {"copy of a big value", [](const Whole& w) { return Whole{w}; }},
      {"big decimal", [](const Whole&) { return Whole::fromDecimal(maxPlus1); }},
  };
  for (const auto& path : slowPaths) {
    // A new counter for each path, so an allocation in one cannot stand in for a missing one in
    // the next.
    const GmpAllocations gmp;
    const Whole result = path.run(big);
    EXPECT_FALSE(result.fitsInt64()) << path.what;
    EXPECT_GT(gmp.count(), 0U) << path.what;
  }
}

} // namespace
