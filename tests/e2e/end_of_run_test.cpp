#include "process.hpp"

#include <cerrno>
#include <cstddef>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using e2e::Target;
using e2e::WriteCall;

WriteCall ok(int fd, std::size_t size) {
  return {fd, size, static_cast<long>(size), ""};
}

WriteCall failed(int fd, std::size_t size, std::string error) {
  return {fd, size, -1, std::move(error)};
}

// How a run ends after a write to stdout fails: every write to descriptors 1 and 2, in order.
// Pending bytes stay in the buffer after a failed write, so each flush on the way out tries them
// again, and the failure line leaves in one write of its own between those flushes.
struct EndOfRun {
  std::string name;
  Target out;
  Target errOn;
  std::string inject; // strace's faults; empty: the descriptor fails by itself
  std::vector<WriteCall> writes;
  std::string shown; // what reached stdout; on the terminal, with stderr's line among it
  std::string err;   // what reached stderr on a descriptor of its own
  int exitCode;
};

void PrintTo(const EndOfRun& c, std::ostream* os) {
  *os << c.name;
}

class EndOfFailedRun : public testing::TestWithParam<EndOfRun> {};

TEST_P(EndOfFailedRun, MakesExactlyTheseWrites) {
  const EndOfRun& c = GetParam();
  e2e::Invocation call = e2e::program(c.out);
  call.err = c.errOn;
  call.strace = e2e::StraceOptions{c.inject};
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);

  EXPECT_EQ(r.outAndErrWrites, c.writes);
  EXPECT_EQ(r.out, c.shown);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, c.exitCode);
}

const std::string lostLine = e2e::failureLine("commitBuffer", "hardware fault", EIO);
const std::string fullLine = e2e::failureLine("hFlush", "resource exhausted", ENOSPC);

INSTANTIATE_TEST_SUITE_P(
    Stdout, EndOfFailedRun,
    testing::Values(
        // A user's terminal, stderr on it too, that fails three writes from step 5 on.
        EndOfRun{.name = "TerminalFailingThreeWrites",
                 .out = Target::Terminal,
                 .errOn = Target::SameAsStdout,
                 .inject = "write:error=EIO:when=5..7",
                 .writes = {ok(1, 3), ok(1, 10), ok(1, 3), ok(1, 16),
                            failed(1, 3, "EIO"), // step 5's line
                            failed(1, 3, "EIO"), // flushing both handles
                            failed(1, 3, "EIO"), // flushing stdout before the report
                            ok(2, lostLine.size()),
                            ok(1, 3)}, // flushing both handles at the very end: the line at last
                 .shown = e2e::firstLines(4) + lostLine + "\"\"\n",
                 .err = "",
                 .exitCode = 1},
        // The final flush, then two flushes of both handles, all to no reader: quiet.
        EndOfRun{.name = "BrokenPipe",
                 .out = Target::BrokenPipe,
                 .errOn = Target::Pipe,
                 .inject = "",
                 .writes = {failed(1, 58, "EPIPE"), failed(1, 58, "EPIPE"), failed(1, 58, "EPIPE")},
                 .shown = "",
                 .err = "",
                 .exitCode = 0},
        EndOfRun{.name = "DevFull",
                 .out = Target::DevFull,
                 .errOn = Target::Pipe,
                 .inject = "",
                 .writes = {failed(1, 58, "ENOSPC"), // the final flush
                            failed(1, 58, "ENOSPC"), // flushing both handles
                            failed(1, 58, "ENOSPC"), // flushing stdout before the report
                            ok(2, fullLine.size()),
                            failed(1, 58, "ENOSPC")}, // flushing both handles at the very end
                 .shown = "",
                 .err = fullLine,
                 .exitCode = 1}),
    [](const auto& test) { return test.param.name; });

} // namespace
