/*
 * Turns a system error number into an IOError, and an IOError into one line of text.
 * ioErrorFromErrno classifies the number with kindForErrno and fills the record; describe joins
 * the fields, with the wording of the kind from kindText. The record keeps the channel's address
 * and views of its name and the operation, so these must outlive it.
 */
#include "io/io_error.hpp"

#include "io/handle.hpp"

#include <cerrno>
#include <cstring>
#include <new>

namespace io {

IOErrorType kindForErrno(int errnum) noexcept {
  switch (errnum) {
  case EPERM:
  case EFBIG:
  case EDQUOT:
    return IOErrorType::PermissionDenied;
  case EIO:
    return IOErrorType::HardwareFault;
  case EBADF:
  case EINVAL:
  case EDESTADDRREQ:
    return IOErrorType::InvalidArgument;
  case ENOSPC:
    return IOErrorType::ResourceExhausted;
  case EPIPE:
  case ECONNRESET:
    return IOErrorType::ResourceVanished;
  default:
    return IOErrorType::OtherError;
  }
}

std::string_view kindText(IOErrorType kind) noexcept {
  switch (kind) {
  case IOErrorType::PermissionDenied:
    return "permission denied";
  case IOErrorType::HardwareFault:
    return "hardware fault";
  case IOErrorType::InvalidArgument:
    return "invalid argument";
  case IOErrorType::ResourceExhausted:
    return "resource exhausted";
  case IOErrorType::ResourceVanished:
    return "resource vanished";
  case IOErrorType::OtherError:
    // With no default label, a compiler can warn when a new kind has no text here.
    break;
  }
  return "failed";
}

IOError ioErrorFromErrno(const Handle& channel, std::string_view operation, int errnum) {
  IOError error;
  error.channel = &channel;
  error.kind = kindForErrno(errnum);
  error.operation = operation;
  // Only LC_CTYPE is taken from the environment, so this is the default-locale text. Without
  // memory for it the record goes without: the failure itself must still be raised.
  try {
    // Copied into the record's own string, because a later strerror call may overwrite the text.
    // This copy is what can run out of memory.
    error.description = std::strerror(errnum);
  } catch (const std::bad_alloc&) {
  }
  error.errnum = errnum;
  error.streamName = channel.name();
  return error;
}

// A full disk during a flush of stdout gives "<stdout>: hFlush: resource exhausted (No space left
// on device)".
std::string describe(const IOError& error) {
  std::string text;
  text.append(error.streamName).append(": ");
  if (!error.operation.empty()) text.append(error.operation).append(": ");
  text.append(kindText(error.kind));
  if (!error.description.empty()) text.append(" (").append(error.description).append(")");
  return text;
}

} // namespace io
