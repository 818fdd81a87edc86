#pragma once

#include <cstddef>
#include <span>

namespace io {

// What one write call did: bytes taken, or the system error number (0 for none).
struct WriteResult {
  std::size_t taken = 0;
  int errnum = 0;
};

// The byte sink behind a channel: the descriptor, or a test's own scripted writer.
class Sink {
public:
  virtual WriteResult write(std::span<const char> bytes) noexcept = 0;
  // Blocks until the sink can take data again (after EAGAIN).
  virtual void awaitWritable() noexcept = 0;
  virtual bool isTerminal() const noexcept = 0;

protected:
  // Non-virtual and protected: sinks are never deleted through this type, and the standard
  // channels' sinks stay trivially destructible, so nothing runs at exit for them.
  ~Sink() = default;
};

class FdSink final : public Sink {
public:
  constexpr explicit FdSink(int fd) noexcept : fd_(fd) {}
  WriteResult write(std::span<const char> bytes) noexcept override;
  void awaitWritable() noexcept override;
  bool isTerminal() const noexcept override;

private:
  int fd_;
};

// Hands every byte to the sink: resumes short writes, retries EINTR, waits out EAGAIN.
// Stops at the first other error; `taken` then says how far it got.
WriteResult drain(Sink& sink, std::span<const char> bytes) noexcept;

} // namespace io
