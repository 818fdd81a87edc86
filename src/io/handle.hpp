#pragma once

#include "io/sink.hpp"

#include <cstddef>
#include <span>
#include <string_view>

namespace io {

enum class BufferMode { NoBuffering, LineBuffering, BlockBuffering };

inline constexpr std::size_t stdoutBufferSize = 8192;

// A write-only channel: a byte buffer in front of a sink. Pending bytes are
// buffer[head, tail); a short write advances head, so nothing is ever copied twice.
class Handle {
public:
  // A buffer must hold at least one byte, or no request could ever be taken: a fixed-size one
  // does by construction, and a sized-at-run-time one is checked (std::invalid_argument).
  template <std::size_t Size>
  Handle(Sink& sink, std::string_view name, BufferMode mode, std::span<char, Size> buffer) noexcept
      : sink_(sink), name_(name), mode_(mode), buffer_(buffer) {
    static_assert(Size > 0, "a channel's buffer must hold at least one byte");
  }
  Handle(Sink& sink, std::string_view name, BufferMode mode, std::span<char> buffer);
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  std::string_view name() const noexcept { return name_; }
  BufferMode mode() const noexcept { return mode_; }
  std::size_t pending() const noexcept { return tail_ - head_; }

  // Throws IOError ("commitBuffer").
  void put(std::string_view text, bool addNewline);
  // Throws IOError ("hFlush").
  void flush();

private:
  void append(std::string_view bytes);
  void writeOut(std::string_view operation);

  Sink& sink_;
  std::string_view name_;
  BufferMode mode_;
  std::span<char> buffer_;
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
};

// The text, then one line feed when addNewline is set, as one request.
inline void hPutStr(Handle& handle, std::string_view text, bool addNewline) {
  handle.put(text, addNewline);
}
inline void hFlush(Handle& handle) {
  handle.flush();
}

// The standard channels, "<stdout>" and "<stderr>". Named apart from the C library's stdout
// and stderr, which may be macros. Descriptor 1: line-buffered on a terminal, block-buffered
// otherwise, decided on first use.
Handle& stdoutHandle() noexcept;
// Descriptor 2: unbuffered.
Handle& stderrHandle() noexcept;

} // namespace io
