/*
 * Formats values as text and prints them as lines on stdout. The print overloads end in putStrLn,
 * which hands the text and its line feed to the channel together. A Whole that fits an int64 takes
 * the machine-integer path; a larger one goes through toDecimal.
 */
#include "io/show.hpp"

#include "io/handle.hpp"

#include <charconv>

namespace io {

std::string_view formatInt64(std::int64_t value, char (&out)[int64DigitsMax]) noexcept {
  // Cannot run out of room, since INT64_MIN needs exactly 20 characters, so no error is checked.
  // No terminator is written; the view carries the length.
  const auto result = std::to_chars(out, out + int64DigitsMax, value);
  return {out, static_cast<std::size_t>(result.ptr - out)};
}

std::string show(std::int64_t value) {
  char digits[int64DigitsMax];
  return std::string{formatInt64(value, digits)};
}

std::string show(const num::Whole& value) {
  if (value.fitsInt64()) return show(value.toInt64());
  return value.toDecimal();
}

std::string show(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (const char c : text) {
    // Where char is signed, 0xFF would be negative and the shift below would give a bad index.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 32 || byte > 126) {
      out.append("\\x");
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

std::string_view showTruth(bool value) noexcept {
  return value ? "True" : "False";
}

void putStrLn(std::string_view text) {
  hPutStr(stdoutHandle(), text, true);
}

void print(std::int64_t value) {
  char digits[int64DigitsMax];
  putStrLn(formatInt64(value, digits));
}

void print(const num::Whole& value) {
  if (value.fitsInt64()) {
    print(value.toInt64());
    return;
  }
  putStrLn(value.toDecimal());
}

void print(std::string_view text) {
  putStrLn(show(text));
}

} // namespace io
