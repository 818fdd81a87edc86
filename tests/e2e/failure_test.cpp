#include "process.hpp"

#include <cerrno>
#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using e2e::Target;

const std::string allLines = e2e::firstLines(9);

using e2e::failureLine;
using e2e::program;

// Failures of the real descriptor behind stdout: all at the final flush, the only write when
// stdout is not a terminal.
struct DescriptorCase {
  Target out;
  std::string err;
  int exitCode;
};

void PrintTo(const DescriptorCase& c, std::ostream* os) {
  *os << e2e::targetName(c.out);
}

class FailingStdout : public testing::TestWithParam<DescriptorCase> {};

TEST_P(FailingStdout, IsReportedOrQuietAsItsKindSays) {
  const e2e::Invocation call = program(GetParam().out);
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_EQ(r.signal, 0) << "a broken pipe must not kill the process";
  EXPECT_EQ(r.exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Stdout, FailingStdout,
    testing::Values(
        DescriptorCase{
            Target::DevFull,
            "ninesteps: <stdout>: hFlush: resource exhausted (No space left on device)\n", 1},
        DescriptorCase{Target::BrokenPipe, "", 0},
        DescriptorCase{Target::Closed,
                       "ninesteps: <stdout>: hFlush: invalid argument (Bad file descriptor)\n", 1}),
    [](const auto& test) { return std::string(e2e::targetName(test.param.out)); });

// A fault injected into the terminal's writes from step `step` on: every write to it from then
// on fails with `errnum`.
struct TerminalFault {
  std::string name; // as strace spells it
  int errnum;
  std::size_t step;
  std::string kind; // empty: the quiet end of a reader that went away
};

void PrintTo(const TerminalFault& f, std::ostream* os) {
  *os << f.name << " at step " << f.step;
}

class FaultOnTerminal : public testing::TestWithParam<TerminalFault> {};

TEST_P(FaultOnTerminal, StopsAtThatStepWithItsReport) {
  const TerminalFault& f = GetParam();
  e2e::Invocation call = program(Target::Terminal);
  call.strace =
      e2e::StraceOptions{"write:error=" + f.name + ":when=" + std::to_string(f.step) + "+"};
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);

  EXPECT_EQ(r.out, e2e::firstLines(f.step - 1));
  EXPECT_EQ(r.err, f.kind.empty() ? "" : failureLine("commitBuffer", f.kind, f.errnum));
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, f.kind.empty() ? 0 : 1);

  // The earlier lines went out one write each; after that only the failed line is tried again
  // (by the flushes on the way out): no later step ran.
  ASSERT_GE(r.writes.size(), f.step);
  for (std::size_t i = 0; i < r.writes.size(); ++i) {
    const e2e::WriteCall& w = r.writes[i];
    const std::size_t line = i < f.step - 1 ? i : f.step - 1;
    EXPECT_EQ(w.requested, e2e::programLines[line].size()) << "write " << i + 1;
    EXPECT_EQ(w.error, i < f.step - 1 ? "" : f.name) << "write " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FaultOnTerminal,
    testing::Values(TerminalFault{"EPERM", EPERM, 1, "permission denied"},
                    TerminalFault{"EIO", EIO, 3, "hardware fault"},
                    TerminalFault{"EBADF", EBADF, 7, "invalid argument"},
                    TerminalFault{"EINVAL", EINVAL, 9, "invalid argument"},
                    TerminalFault{"EFBIG", EFBIG, 2, "permission denied"},
                    TerminalFault{"ENOSPC", ENOSPC, 4, "resource exhausted"},
                    TerminalFault{"EPIPE", EPIPE, 5, ""}, TerminalFault{"EPIPE", EPIPE, 1, ""},
                    TerminalFault{"EDESTADDRREQ", EDESTADDRREQ, 6, "invalid argument"},
                    TerminalFault{"ECONNRESET", ECONNRESET, 8, "resource vanished"},
                    TerminalFault{"EDQUOT", EDQUOT, 9, "permission denied"}),
    [](const auto& test) { return test.param.name + "AtStep" + std::to_string(test.param.step); });

// A fault injected into the single write of a pipe or a file, the final flush's.
struct FlushFault {
  Target out;
  std::string when; // strace's numbers of the writes to fail
  std::string name;
  int errnum;
  std::string kind;    // empty: quiet
  std::string arrived; // what reached stdout in the end
};

void PrintTo(const FlushFault& f, std::ostream* os) {
  *os << e2e::targetName(f.out) << ' ' << f.name << " when=" << f.when;
}

class FaultOnFlush : public testing::TestWithParam<FlushFault> {};

TEST_P(FaultOnFlush, IsReportedOrQuietAsItsKindSays) {
  const FlushFault& f = GetParam();
  e2e::Invocation call = program(f.out);
  call.strace = e2e::StraceOptions{"write:error=" + f.name + ":when=" + f.when};
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);

  EXPECT_EQ(r.err, f.kind.empty() ? "" : failureLine("hFlush", f.kind, f.errnum));
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, f.kind.empty() ? 0 : 1);
  EXPECT_EQ(r.out, f.arrived);
  ASSERT_FALSE(r.writes.empty());
  EXPECT_EQ(r.writes[0].requested, 58u);
  EXPECT_EQ(r.writes[0].error, f.name);
  for (const e2e::WriteCall& w : r.writes) EXPECT_EQ(w.requested, 58u) << "only retries follow";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FaultOnFlush,
    testing::Values(FlushFault{Target::File, "1+", "EIO", EIO, "hardware fault", ""},
                    FlushFault{Target::File, "1+", "ENOSPC", ENOSPC, "resource exhausted", ""},
                    FlushFault{Target::File, "1+", "EDQUOT", EDQUOT, "permission denied", ""},
                    FlushFault{Target::File, "1+", "EPIPE", EPIPE, "", ""},
                    FlushFault{Target::Fifo, "1+", "EFBIG", EFBIG, "permission denied", ""},
                    FlushFault{Target::Fifo, "1+", "ECONNRESET", ECONNRESET, "resource vanished",
                               ""},
                    FlushFault{Target::Fifo, "1+", "EPIPE", EPIPE, "", ""},
                    // Only the first write fails: the flush on the way out sends the pending bytes
                    // after all, and the failure is still reported.
                    FlushFault{Target::Fifo, "1", "EINVAL", EINVAL, "invalid argument", allLines},
                    FlushFault{Target::Fifo, "1", "EPIPE", EPIPE, "", allLines}),
    [](const auto& test) {
      return std::string(e2e::targetName(test.param.out)) + test.param.name +
             (test.param.when == "1" ? "OnFirstWriteOnly" : "OnEveryWrite");
    });

// Interrupted and would-block writes are tried again until they go through.
struct Retry {
  Target out;
  std::string when;
  std::vector<std::size_t> sizes; // every attempt, the failed ones included
};

void PrintTo(const Retry& r, std::ostream* os) {
  *os << e2e::targetName(r.out) << " when=" << r.when;
}

class RetriedError : public testing::TestWithParam<std::tuple<std::string, Retry>> {};

TEST_P(RetriedError, LosesNothing) {
  const auto& [name, retry] = GetParam();
  e2e::Invocation call = program(retry.out);
  call.strace = e2e::StraceOptions{"write:error=" + name + ":when=" + retry.when};
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);

  EXPECT_EQ(r.out, allLines);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(e2e::requestedSizes(r.writes), retry.sizes);
  std::size_t failed = 0;
  for (const e2e::WriteCall& w : r.writes) {
    if (w.result < 0) {
      EXPECT_EQ(w.error, name);
      ++failed;
    }
  }
  EXPECT_EQ(failed, 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RetriedError,
    testing::Combine(
        testing::Values("EINTR", "EAGAIN"),
        testing::Values(Retry{Target::Terminal, "2..4", {3, 10, 10, 10, 10, 3, 16, 3, 3, 12, 3, 5}},
                        Retry{Target::Fifo, "1..3", {58, 58, 58, 58}})),
    [](const auto& test) {
      return std::get<0>(test.param) + "On" +
             std::string(e2e::targetName(std::get<1>(test.param).out));
    });

// The failure line starts with the name the program was started by.
struct NameCase {
  std::string label;
  std::optional<std::string> argv0; // none: no argv at all
  std::string prefix;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.label;
}

class ProgramName : public testing::TestWithParam<NameCase> {};

TEST_P(ProgramName, BeginsTheFailureLine) {
  e2e::Invocation call = program(Target::DevFull);
  call.argv = std::vector<std::string>{};
  if (GetParam().argv0) call.argv->push_back(*GetParam().argv0);
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);
  EXPECT_EQ(r.err,
            GetParam().prefix + "<stdout>: hFlush: resource exhausted (No space left on device)\n");
  EXPECT_EQ(r.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(Argv0, ProgramName,
                         testing::Values(NameCase{"Path", "/some/dir/ninesteps", "ninesteps: "},
                                         NameCase{"RelativePath", "./run-it", "run-it: "},
                                         NameCase{"BareName", "bare-name", "bare-name: "},
                                         NameCase{"EndsInSlash", "dir/", ": "},
                                         NameCase{"Empty", "", ": "},
                                         NameCase{"NoArgv", std::nullopt, ": "}),
                         [](const auto& test) { return test.param.label; });

} // namespace
