#include "io/sink.hpp"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace io {

WriteResult FdSink::write(std::span<const char> bytes) noexcept {
  const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
  if (n < 0) return {0, errno};
  return {static_cast<std::size_t>(n), 0};
}

void FdSink::awaitWritable() noexcept {
  pollfd entry{fd_, POLLOUT, 0};
  // An error or hang-up also ends the wait; the next write then reports it.
  while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
  }
}

bool FdSink::isTerminal() const noexcept {
  return ::isatty(fd_) == 1;
}

WriteResult drain(Sink& sink, std::span<const char> bytes) noexcept {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const WriteResult result = sink.write(bytes.subspan(done));
    done += result.taken;
    switch (result.errnum) {
    case 0:
      // Nothing taken and no error: wait for room rather than spin.
      if (result.taken == 0) sink.awaitWritable();
      break;
    case EINTR:
      break;
    case EAGAIN:
      sink.awaitWritable();
      break;
    default:
      return {done, result.errnum};
    }
  }
  return {done, 0};
}

} // namespace io
