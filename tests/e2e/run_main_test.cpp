#include "process.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using e2e::Target;

e2e::Invocation probe(std::string scenario, Target out) {
  e2e::Invocation call;
  call.binary = RUN_MAIN_PROBE;
  call.argv = std::vector<std::string>{RUN_MAIN_PROBE, std::move(scenario)};
  call.out = out;
  return call;
}

// What the probe's "big" scenario writes: 100 lines of 200 bytes, line i being its number, a
// space, and the letter 'a' + i % 26 up to 199 characters.
std::string bigOutput() {
  std::string all;
  for (int i = 0; i < 100; ++i) {
    std::string line = std::to_string(i) + ' ';
    line.resize(199, static_cast<char>('a' + i % 26));
    all += line + '\n';
  }
  return all;
}

class BigOutputTo : public testing::TestWithParam<Target> {};

TEST_P(BigOutputTo, ArrivesWholeAndInOrder) {
  const e2e::Invocation call = probe("big", GetParam());
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);
  EXPECT_EQ(r.out.size(), 20000u);
  EXPECT_EQ(r.out, bigOutput());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exitCode, 0);
}

// A one-page non-blocking pipe fills up at once: short writes and would-block waits.
INSTANTIATE_TEST_SUITE_P(Stdout, BigOutputTo,
                         testing::Values(Target::Pipe, Target::NonBlockingPipe, Target::Socket,
                                         Target::File, Target::Terminal),
                         [](const auto& test) { return std::string(e2e::targetName(test.param)); });

TEST(RunMain, BigOutputToAGoneReaderEndsQuietly) {
  const e2e::Invocation call = probe("big", Target::BrokenPipe);
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0);
}

// A TCP connection over loopback that its peer has reset: the peer lingers for no time, so
// closing sends a reset, and the first write then fails with "connection reset".
class ResetConnection {
public:
  ResetConnection() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (listener < 0 || ::bind(listener, generic, length) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, generic, &length) != 0)
      throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
    client_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client_ < 0 || ::connect(client_, generic, length) != 0)
      throw std::runtime_error(std::string("connect: ") + std::strerror(errno));
    const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(listener);
    if (peer < 0) throw std::runtime_error(std::string("accept: ") + std::strerror(errno));
    const linger abort{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(peer);
    // Until the reset has arrived, a write could still succeed. Polling leaves the pending
    // error in place for the probe's first write (reading it with SO_ERROR would clear it).
    pollfd entry{client_, POLLOUT, 0};
    resetArrived_ = ::poll(&entry, 1, 10000) == 1 && (entry.revents & (POLLERR | POLLHUP)) != 0;
  }
  ResetConnection(const ResetConnection&) = delete;
  ResetConnection& operator=(const ResetConnection&) = delete;
  ~ResetConnection() { ::close(client_); }
  int fd() const noexcept { return client_; }
  bool resetArrived() const noexcept { return resetArrived_; }

private:
  int client_ = -1;
  bool resetArrived_ = false;
};

TEST(RunMain, BigOutputToAResetConnectionIsReported) {
  const ResetConnection connection;
  ASSERT_TRUE(connection.resetArrived());
  e2e::Invocation call = probe("big", Target::Given);
  call.givenStdout = connection.fd();
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);
  EXPECT_EQ(r.err, "run_main_probe: <stdout>: commitBuffer: resource vanished (" +
                       std::string(std::strerror(ECONNRESET)) + ")\n");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 1);
}

TEST(RunMain, FailureThatIsNotAWriteComesAfterTheOutputSoFar) {
  const e2e::Invocation call = probe("throw", Target::Pipe);
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);
  EXPECT_EQ(r.out, "before the failure\n");
  EXPECT_EQ(r.err, "run_main_probe: not a write failure\n");
  EXPECT_EQ(r.exitCode, 1);
}

// Only stdout's broken pipe is the reader's business: the same on stderr is a failure.
struct StderrCase {
  Target err;
  std::string text;
  int exitCode;
};

void PrintTo(const StderrCase& c, std::ostream* os) {
  *os << e2e::targetName(c.err);
}

class WriteToStderr : public testing::TestWithParam<StderrCase> {};

TEST_P(WriteToStderr, EndsAsItsReaderSays) {
  e2e::Invocation call = probe("stderr", Target::Pipe);
  call.err = GetParam().err;
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);
  EXPECT_EQ(r.err, GetParam().text);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Stderr, WriteToStderr,
                         testing::Values(StderrCase{Target::Pipe, "a line on stderr\n", 0},
                                         StderrCase{Target::BrokenPipe, "", 1}),
                         [](const auto& test) {
                           return std::string(e2e::targetName(test.param.err));
                         });

} // namespace
