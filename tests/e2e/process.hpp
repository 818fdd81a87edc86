#pragma once

#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Runs a built binary the way a user's shell would, with its standard output on a chosen kind
// of descriptor, and gives back what it did: exit status, the bytes of stdout and stderr, and
// (under strace) the writes it made to descriptors 1 and 2.
namespace e2e {

// The nine lines a complete run writes, each with its line feed.
inline constexpr std::array<std::string_view, 9> programLines = {
    "18\n", "AAAAAAAAA\n", "18\n", "Finding zelbrix\n", "\"\"\n", "\"\"\n", "\"asdasdsad\"\n",
    "16\n", "True\n"};

// Lines 1..count of a run, joined.
std::string firstLines(std::size_t count);

// What a descriptor of the child is.
enum class Target {
  Terminal,        // the slave of a new pseudo-terminal in raw mode; the parent reads the master
  Pipe,            // a pipe, read to its end while the child runs
  NonBlockingPipe, // a pipe of one page, O_NONBLOCK on the child's end, read to its end
  Fifo,            // a named pipe in the run's temporary directory, so that it has a path
  File,            // a regular file in the run's temporary directory, read after exit
  Socket,          // one end of an AF_UNIX stream socket pair; the parent reads the other
  DevFull,         // /dev/full
  BrokenPipe,      // a pipe whose read end is closed before the child starts
  Closed,          // no descriptor at all
  Given,           // Invocation::givenStdout, made by the caller, who also reads it
  SameAsStdout,    // for stderr: the descriptor stdout has, as on a user's terminal
};

std::string_view targetName(Target target);
void PrintTo(Target target, std::ostream* os); // for test parameters

// When stdout has a path (terminal, FIFO, file), strace traces only the writes to that path,
// so that faults hit stdout alone and are counted among its writes only: a runtime may make
// writes of its own (a sanitizer does). Injecting needs such a path. Stderr on the same
// terminal (SameAsStdout) has that path too: its writes are traced, and counted, with stdout's.
struct StraceOptions {
  std::string inject; // "write:error=EIO:when=3+"; empty for none
};

struct WriteCall {
  int fd = 1;
  std::size_t requested = 0;
  long result = 0;   // bytes taken, or -1
  std::string error; // "EINTR" and so on when result is -1

  bool operator==(const WriteCall&) const = default;
};

void PrintTo(const WriteCall& w, std::ostream* os); // "fd1 3 EIO", "fd2 75 ok"

struct Invocation {
  std::string binary;
  // The whole argv, argv[0] included. Unset: {binary}. Empty: the child gets no argv at all.
  // Under strace only argv[1...] are used: strace itself names the program.
  std::optional<std::vector<std::string>> argv;
  Target out = Target::Pipe;
  Target err = Target::Pipe; // Pipe, BrokenPipe or SameAsStdout
  int givenStdout = -1;
  // Unset: the test's own environment.
  std::optional<std::vector<std::string>> env;
  std::optional<StraceOptions> strace;
};

struct Result {
  int exitCode = -1; // -1 when the child did not exit by itself
  int signal = 0;    // the signal that ended it, if one did
  bool timedOut = false;
  std::string out; // the bytes that reached stdout, when the parent can see them; with stderr
                   // SameAsStdout, both streams' bytes in the order they arrived
  std::string err;
  std::vector<WriteCall> writes;          // under strace: the writes to descriptor 1, in order
  std::vector<WriteCall> outAndErrWrites; // under strace: those to descriptors 1 and 2, in order
};

Result run(const Invocation& call);

// The built program, with its stdout on `out`.
inline Invocation program(Target out) {
  Invocation call;
  call.binary = NINESTEPS_BINARY;
  call.out = out;
  return call;
}

// Why `call` cannot run here, if it cannot: it is traced and strace is missing or may not trace
// (a container without ptrace rights), or it needs a terminal and no pseudo-terminal can be
// opened. Each is probed once.
std::optional<std::string> cannotRun(const Invocation& call);

// For a test body: skips the test, giving the reason, when `call` cannot run here. A skip
// fails CI (.ci/no-skips), so a fault that went untested never looks like a pass there.
#define SKIP_IF_CANNOT_RUN(call)                                                                   \
  if (const std::optional<std::string> cannotRunReason = e2e::cannotRun(call); !cannotRunReason) { \
  } else                                                                                           \
    GTEST_SKIP() << *cannotRunReason

// The line a user reads on stderr after a failed write to stdout; the error's text is the
// system's own.
std::string failureLine(std::string_view operation, std::string_view kind, int errnum);

// The size of every write in `writes`, failed ones included.
std::vector<std::size_t> requestedSizes(const std::vector<WriteCall>& writes);

} // namespace e2e
