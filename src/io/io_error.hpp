#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace io {

class Handle;

// What kind of failure a system error number stands for. A write to a descriptor on Linux
// gives only the numbers mapped in kindForErrno; anything else is OtherError.
enum class IOErrorType {
  PermissionDenied,
  HardwareFault,
  InvalidArgument,
  ResourceExhausted,
  ResourceVanished,
  OtherError,
};

IOErrorType kindForErrno(int errnum) noexcept;
std::string_view kindText(IOErrorType kind) noexcept;

// The failure record of a failed write. It is thrown by the channel operation that failed,
// passes unchanged through whatever was running, and is caught by runMain alone.
struct IOError : std::exception {
  const Handle* channel = nullptr; // identity of the channel, compared by address
  IOErrorType kind = IOErrorType::OtherError;
  std::string_view operation; // "commitBuffer" or "hFlush"
  std::string description;    // strerror text for errnum
  int errnum = 0;
  std::string_view streamName; // "<stdout>", "<stderr>"

  const char* what() const noexcept override { return description.c_str(); }
};

// A record for a failed write of `channel` with system error `errnum`.
IOError ioErrorFromErrno(const Handle& channel, std::string_view operation, int errnum);

// "<stream>: <operation>: <kind text> (<description>)", each left out when empty.
std::string describe(const IOError& error);

} // namespace io
