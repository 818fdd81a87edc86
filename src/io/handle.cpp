/*
 * Buffers text in front of a sink and decides when it leaves. put copies text through append,
 * which calls writeOut whenever the buffer is full; put calls writeOut itself at line feeds or at
 * the end, as the mode asks. writeOut drains the pending range, then either resets the buffer or
 * throws with the unsent rest still in place.
 */
#include "io/handle.hpp"

#include "io/io_error.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace io {

namespace {
constexpr std::string_view commitBuffer = "commitBuffer";
constexpr std::string_view flushOperation = "hFlush";
} // namespace

Handle::Handle(Sink& sink, std::string_view name, BufferMode mode, std::span<char> buffer)
    : sink_(sink), name_(name), mode_(mode), buffer_(buffer) {
  if (buffer_.empty()) throw std::invalid_argument("a channel needs a buffer of at least one byte");
}

void Handle::put(std::string_view text, bool addNewline) {
  if (mode_ == BufferMode::LineBuffering) {
    // Every line feed sends what is buffered, so each line leaves in one write.
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
      append(text.substr(0, end + 1));
      writeOut(commitBuffer);
      text.remove_prefix(end + 1);
    }
  }
  append(text);
  if (addNewline) append("\n");
  // append may have sent everything already; the range is then empty and drain makes no write.
  if (mode_ == BufferMode::NoBuffering || (addNewline && mode_ == BufferMode::LineBuffering))
    writeOut(commitBuffer);
}

void Handle::flush() {
  if (head_ != tail_) writeOut(flushOperation);
}

void Handle::append(std::string_view bytes) {
  while (!bytes.empty()) {
    // Full either because a long text has just filled it or because an earlier write failed, which
    // leaves tail_ at the end.
    if (tail_ == buffer_.size()) writeOut(commitBuffer);
    const std::size_t n = std::min(bytes.size(), buffer_.size() - tail_);
    std::memcpy(buffer_.data() + tail_, bytes.data(), n);
    tail_ += n;
    bytes.remove_prefix(n);
  }
  // A buffer that fills up goes out at once.
  if (tail_ == buffer_.size()) writeOut(commitBuffer);
}

void Handle::writeOut(std::string_view operation) {
  const WriteResult result = drain(sink_, buffer_.subspan(head_, tail_ - head_));
  // Moves on before the throw, so bytes already taken are not sent twice: with 10 pending and 4
  // taken, the next attempt starts at the fifth.
  head_ += result.taken;
  // On failure the rest stays pending, so the next flush tries it again.
  if (result.errnum != 0) throw ioErrorFromErrno(*this, operation, result.errnum);
  head_ = tail_ = 0;
}

// The handle has no destructor that flushes, so pending output needs an explicit hFlush before the
// process ends.
Handle& stdoutHandle() noexcept {
  static constinit FdSink sink{1};
  static char buffer[stdoutBufferSize];
  static Handle handle{sink, "<stdout>",
                       sink.isTerminal() ? BufferMode::LineBuffering : BufferMode::BlockBuffering,
                       std::span{buffer}};
  return handle;
}

Handle& stderrHandle() noexcept {
  static constinit FdSink sink{2};
  static char buffer[256];
  static Handle handle{sink, "<stderr>", BufferMode::NoBuffering, std::span{buffer}};
  return handle;
}

} // namespace io
