#include "io/handle.hpp"
#include "io/io_error.hpp"
#include "io/show.hpp"
#include "num/whole.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using num::Whole;

constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

TEST(Show, PrintedFormOfEachKindOfValue) {
  struct Row {
    std::string shown;
    std::string_view expected;
  };
  const Whole twoTo64 = Whole::fromDecimal("18446744073709551616");
  const Row rows[] = {
      // Machine integers.
      {io::show(std::int64_t{0}), "0"},
      {io::show(std::int64_t{18}), "18"},
      {io::show(std::int64_t{-43}), "-43"},
      {io::show(std::int64_t{9}), "9"},
      {io::show(std::int64_t{10}), "10"},
      {io::show(std::int64_t{-1000000000000000000}), "-1000000000000000000"},
      {io::show(int64Min), "-9223372036854775808"},
      {io::show(int64Max), "9223372036854775807"},
      // Whole numbers: inside the machine range exactly as a machine integer, beyond it every
      // digit.
      {io::show(Whole{0}), "0"},
      {io::show(Whole{16}), "16"},
      {io::show(Whole{-43}), "-43"},
      {io::show(Whole{int64Min}), "-9223372036854775808"},
      {io::show(Whole{int64Max}), "9223372036854775807"},
      {io::show(Whole::fromDecimal("9223372036854775808")), "9223372036854775808"},
      {io::show(Whole::fromDecimal("-9223372036854775809")), "-9223372036854775809"},
      {io::show(twoTo64), "18446744073709551616"},
      {io::show(Whole::fromDecimal("-18446744073709551616")), "-18446744073709551616"},
      {io::show(-twoTo64), "-18446744073709551616"},
      {io::show(Whole::fromDecimal("100000000000000000000000000000000000000000000000000")),
       "100000000000000000000000000000000000000000000000000"},
      // Texts.
      {io::show(std::string_view{}), R"("")"},
      {io::show(std::string_view{"asdasdsad"}), R"("asdasdsad")"},
      {io::show(std::string_view{" ~"}), R"(" ~")"},
      {io::show(std::string_view{"say \"hi\""}), R"("say \"hi\"")"},
      {io::show(std::string_view{"a\\b"}), R"("a\\b")"},
      {io::show(std::string_view{"\\\""}), R"("\\\"")"},
      {io::show(std::string_view{"line\n"}), R"("line\x0A")"},
      {io::show(std::string_view{"\t\r"}), R"("\x09\x0D")"},
      {io::show(std::string_view{"a\0b", 3}), R"("a\x00b")"},
      {io::show(std::string_view{"\x1F\x7F"}), R"("\x1F\x7F")"},
      {io::show(std::string_view{"\x80\xFF"}), R"("\x80\xFF")"},
      // Two digits always, so what follows an escape is never read into it.
      {io::show(std::string_view{"\x01"
                                 "A"}),
       R"("\x01A")"},
      {io::show(std::string_view{"\x1A"}), R"("\x1A")"},
      // Truth values.
      {io::show(true), "True"},
      {io::show(false), "False"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.shown, row.expected);
}

TEST(Show, EveryByteHasOneUnambiguousPrintedForm) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    std::string expected;
    if (b == '"' || b == '\\') {
      expected = {'\\', c};
    } else if (b >= 32 && b <= 126) {
      expected = {c};
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(b));
      expected = escape;
    }
    EXPECT_EQ(io::show(std::string_view{&c, 1}), '"' + expected + '"') << "byte " << b;
  }
}

TEST(Show, TextLiteralIsPrintedAsTextNotAsTruthValue) {
  EXPECT_EQ(io::show("text literal"), R"("text literal")");
  EXPECT_EQ(io::show(""), R"("")");
  const char* const pointer = "pointer";
  EXPECT_EQ(io::show(pointer), R"("pointer")");
  EXPECT_EQ(io::show(std::string{"string"}), R"("string")");
}

// The standard output channel is tested in a child process whose descriptor 1 is a device of
// the test's choosing. The channel is made on first use, so its mode is decided in the child;
// the test process itself never touches io::stdoutHandle().
enum class Device {
  Packets,  // a sequenced-packet socket: one message per write call
  Terminal, // a pseudo-terminal in raw mode: the bytes, without write boundaries
};

struct ChildRun {
  std::vector<std::string> writes; // Packets: one per write call; Terminal: all in one
  std::string report;              // what the child's body returned
};

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string readAll(int fd) {
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break; // end, or EIO once a terminal's last slave is closed
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return text;
}

// Runs `body` in a child whose descriptor 1 is `device`, then flushes io::stdoutHandle() there.
void runWithStdoutOn(Device device, const std::function<std::string()>& body, ChildRun& run) {
  int ours = -1;   // the parent's end
  int theirs = -1; // the child's descriptor 1
  if (device == Device::Packets) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0) << std::strerror(errno);
    ours = pair[0];
    theirs = pair[1];
  } else {
    ours = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (ours < 0 || ::grantpt(ours) != 0 || ::unlockpt(ours) != 0) {
      GTEST_SKIP() << "no pseudo-terminal: " << std::strerror(errno);
    }
    theirs = ::open(::ptsname(ours), O_RDWR | O_NOCTTY);
    ASSERT_GE(theirs, 0) << std::strerror(errno);
    termios settings{};
    ASSERT_EQ(::tcgetattr(theirs, &settings), 0);
    ::cfmakeraw(&settings); // no line-end translation: the bytes as written
    ASSERT_EQ(::tcsetattr(theirs, TCSANOW, &settings), 0);
  }
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0) << std::strerror(errno);
  if (pid == 0) {
    ::dup2(theirs, 1);
    ::close(theirs);
    ::close(ours);
    ::close(report[0]);
    std::string text;
    try {
      text = body();
      io::hFlush(io::stdoutHandle());
    } catch (const io::IOError& error) {
      text += " [" + io::describe(error) + "]";
    }
    writeAll(report[1], text);
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  if (device == Device::Packets) {
    ::close(theirs);
    char message[1 << 16];
    for (;;) {
      const ssize_t n = ::recv(ours, message, sizeof message, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      run.writes.emplace_back(message, static_cast<std::size_t>(n));
    }
    run.report = readAll(report[0]);
    ::waitpid(pid, &status, 0);
  } else {
    // Holding the slave open until the child is gone keeps its bytes readable; closing it
    // then lets the read end at the last byte.
    run.report = readAll(report[0]);
    ::waitpid(pid, &status, 0);
    ::close(theirs);
    run.writes.push_back(readAll(ours));
  }
  ::close(ours);
  ::close(report[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

// Each call and the line it must write: the program's nine lines first, then more forms.
const std::vector<std::pair<std::function<void()>, std::string_view>>& lineCalls() {
  static const std::vector<std::pair<std::function<void()>, std::string_view>> calls = {
      {[] { io::print(std::int64_t{18}); }, "18\n"},
      {[] { io::putStrLn("AAAAAAAAA"); }, "AAAAAAAAA\n"},
      {[] { io::print(Whole{18}); }, "18\n"},
      {[] { io::putStrLn("Finding zelbrix"); }, "Finding zelbrix\n"},
      {[] { io::print(""); }, "\"\"\n"},
      {[] { io::print(std::string_view{}); }, "\"\"\n"},
      {[] { io::print("asdasdsad"); }, "\"asdasdsad\"\n"},
      {[] { io::print(Whole{16}); }, "16\n"},
      {[] { io::print(true); }, "True\n"},
      {[] { io::print(false); }, "False\n"},
      {[] { io::print(int64Min); }, "-9223372036854775808\n"},
      {[] { io::print(Whole::fromDecimal("18446744073709551616")); }, "18446744073709551616\n"},
      {[] { io::print(Whole::fromDecimal("-18446744073709551616")); }, "-18446744073709551616\n"},
      {[] { io::print("tab\there"); }, "\"tab\\x09here\"\n"},
      // A fixed text is written as it is: no quotes, no escapes.
      {[] { io::putStrLn("say \"hi\" \\ "); }, "say \"hi\" \\ \n"},
      {[] { io::putStrLn(""); }, "\n"},
  };
  return calls;
}

std::string modeName(io::BufferMode mode) {
  switch (mode) {
  case io::BufferMode::NoBuffering:
    return "NoBuffering";
  case io::BufferMode::LineBuffering:
    return "LineBuffering";
  case io::BufferMode::BlockBuffering:
    return "BlockBuffering";
  }
  return "?";
}

// The mode of stdout, then its pending byte count after each call.
std::string pendingAfterEachCall() {
  std::string report = modeName(io::stdoutHandle().mode());
  for (const auto& call : lineCalls()) {
    call.first();
    report += ' ' + std::to_string(io::stdoutHandle().pending());
  }
  return report;
}

TEST(Print, EachLineIsOneCompleteRequestHeldByBlockBufferedStdout) {
  ChildRun run;
  runWithStdoutOn(Device::Packets, pendingAfterEachCall, run);
  std::string expectedReport = "BlockBuffering";
  std::string all;
  for (const auto& call : lineCalls()) {
    all += call.second;
    expectedReport += ' ' + std::to_string(all.size());
  }
  // Each line lands in the buffer whole, nothing is written before the flush, and the flush
  // hands everything over in one write.
  EXPECT_EQ(run.report, expectedReport);
  EXPECT_EQ(run.writes, std::vector<std::string>{all});
}

TEST(Print, OnATerminalEachLineLeavesBeforeItsCallReturns) {
  ChildRun run;
  runWithStdoutOn(Device::Terminal, pendingAfterEachCall, run);
  if (::testing::Test::IsSkipped()) return;
  std::string expectedReport = "LineBuffering";
  std::string all;
  for (const auto& call : lineCalls()) {
    all += call.second;
    expectedReport += " 0";
  }
  EXPECT_EQ(run.report, expectedReport);
  EXPECT_EQ(run.writes, std::vector<std::string>{all});
}

} // namespace
