/*
 * Starts a program in a child process with chosen kinds of descriptors as its stdout and stderr,
 * and collects what it wrote and how it ended. makeEndpoint turns each Target into the child's end
 * and, where there is one, the parent's reading end, both held by Fd objects that close
 * themselves. run makes everything, forks, gives up its copies of the child's ends, lets
 * drainReaders collect bytes up to a deadline, and only then waits for the child and reads files
 * back. A traced run puts strace in front of the program and turns its trace file into WriteCall
 * records through parseWrites. cannotRun uses run itself to find out whether tracing works here.
 */
#include "process.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace e2e {

namespace {

// A child that has not ended after this long is killed; the result then says so.
constexpr auto runLimit = std::chrono::seconds(60);

// Reads errno, so it has to come straight after the failed call, before another call can overwrite
// it.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// For descriptors from openpty, which has no flag for this; the other calls here ask for
// close-on-exec when they create theirs.
void setCloseOnExec(int fd) {
  if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) fail("fcntl(FD_CLOEXEC)");
}

// A descriptor that closes itself.
class Fd {
public:
  Fd() = default;
  explicit Fd(int fd) noexcept : fd_(fd) {}
  // The source is left with -1, so exactly one object closes the descriptor.
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    // Without this test a self-move would close the descriptor and leave -1 behind.
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { reset(); }
  int get() const noexcept { return fd_; }
  // May be called again at will: after the first call fd_ is -1 and nothing is closed twice.
  // drainReaders also uses it to mark a reader as finished.
  void reset() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
};

// mkdtemp, removed with what is in it. Every run has its own, so runs in parallel never meet.
class TempDir {
public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as unset; otherwise the directory would be sought
    // directly under the root.
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ninesteps-e2e-XXXXXX";
    // mkdtemp replaces the X's in place, so the string must be writable, and path_ is taken only
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
    path_ = pattern;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    // rmdir removes only an empty directory, so the files go first. A name that was handed out but
    // never created just makes unlink fail, which is ignored.
    for (const std::string& file : files_) ::unlink(file.c_str());
    ::rmdir(path_.c_str());
  }
  // Creates nothing: it hands out a path and remembers it for the destructor. The caller, or
  // strace for the trace, makes the file.
  std::string file(std::string_view name) {
    files_.push_back(path_ + "/" + std::string(name));
    return files_.back();
  }

private:
  std::string path_;
  std::vector<std::string> files_;
};

// One descriptor of the child: what it gets, and how the parent sees what it receives.
struct Endpoint {
  Fd child;         // becomes the child's descriptor; none: the descriptor is closed
  Fd reader;        // read by the parent while the child runs
  // Empty for targets without a name; run then cannot narrow strace to stdout.
  std::string path; // of the terminal, FIFO or file
  bool readFileAfter = false;
};

std::pair<Fd, Fd> makePipe() {
  int fds[2];
  // Both ends are close-on-exec. The program gets only the copies that dup2 makes in run, because
  // dup2 does not carry that flag over.
  if (::pipe2(fds, O_CLOEXEC) != 0) fail("pipe2");
  return {Fd(fds[0]), Fd(fds[1])};
}

// `given` matters only to Given and SameAsStdout: run passes the caller's descriptor for stdout,
// and stdout's own child end for stderr. If a step throws, the descriptors already held by an Fd
// are closed on the way out.
Endpoint makeEndpoint(Target target, int given, TempDir& dir, std::string_view role) {
  Endpoint end;
  switch (target) {
  case Target::Terminal: {
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) fail("openpty");
    // Both numbers go into Fd objects before the first call that can throw.
    end.reader = Fd(master);
    end.child = Fd(slave);
    setCloseOnExec(master);
    setCloseOnExec(slave);
    // Raw: no line-feed translation, no echo, so the master reads exactly the bytes written.
    termios mode{};
    if (::tcgetattr(slave, &mode) != 0) fail("tcgetattr");
    ::cfmakeraw(&mode);
    if (::tcsetattr(slave, TCSANOW, &mode) != 0) fail("tcsetattr");
    char name[256];
    // The slave's path is what lets strace pick out the writes to this terminal.
    if (::ttyname_r(slave, name, sizeof name) != 0) fail("ttyname_r");
    end.path = name;
    break;
  }
  case Target::Pipe:
  case Target::BrokenPipe: {
    auto [readEnd, writeEnd] = makePipe();
    end.child = std::move(writeEnd);
    // For BrokenPipe the read end stays in the local readEnd, which closes it when this block
    // ends. The pipe therefore has no reader left by the time run forks.
    if (target == Target::Pipe) end.reader = std::move(readEnd);
    break;
  }
  case Target::NonBlockingPipe: {
    auto [readEnd, writeEnd] = makePipe();
    // The kernel rounds the size up to at least a page and returns the size it set, so only a
    // negative value is a failure.
    if (::fcntl(writeEnd.get(), F_SETPIPE_SZ, 4096) < 0) fail("F_SETPIPE_SZ");
    // O_NONBLOCK belongs to the open file description, which dup2 shares, so it still holds on the
    // child's descriptor 1. The read end has a description of its own and stays blocking.
    if (::fcntl(writeEnd.get(), F_SETFL, O_NONBLOCK) != 0) fail("fcntl(O_NONBLOCK)");
    end.child = std::move(writeEnd);
    end.reader = std::move(readEnd);
    break;
  }
  case Target::Fifo:
    end.path = dir.file(std::string(role) + ".fifo");
    if (::mkfifo(end.path.c_str(), 0600) != 0) fail("mkfifo");
    // The reader first, without blocking, so that opening the writer finds it.
    end.reader = Fd(::open(end.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (end.reader.get() < 0) fail("open fifo for reading");
    // This writer stays open in the parent until after fork, so the reader cannot meet an early
    // end of file for want of a writer.
    end.child = Fd(::open(end.path.c_str(), O_WRONLY | O_CLOEXEC));
    if (end.child.get() < 0) fail("open fifo for writing");
    break;
  case Target::File:
    end.path = dir.file(std::string(role) + ".txt");
    end.child = Fd(::open(end.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (end.child.get() < 0) fail("open file");
    // There is no reader here, so drainReaders passes over this endpoint and run fetches the bytes
    // by path once the child has been waited for.
    end.readFileAfter = true;
    break;
  case Target::Socket: {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) fail("socketpair");
    end.reader = Fd(fds[0]);
    end.child = Fd(fds[1]);
    break;
  }
  case Target::DevFull:
    // Writes to this device fail with ENOSPC, and nothing can be read back, so there is no reader.
    end.child = Fd(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (end.child.get() < 0) fail("open /dev/full");
    break;
  // The child end stays at -1, which makes run close descriptor 1 in the child when this is
  // stdout.
  case Target::Closed:
    break;
  case Target::SameAsStdout:
    if (given < 0) break; // stdout is closed, and so is this
    [[fallthrough]];
  case Target::Given:
    // The copy gets a number of 3 or more, clear of descriptors 0 to 2, which run replaces in the
    // child. Being a copy, it can be closed here while the caller keeps its own. For SameAsStdout
    // both streams share one open file description, so their bytes arrive in the order written.
    end.child = Fd(::fcntl(given, F_DUPFD_CLOEXEC, 3));
    if (end.child.get() < 0) fail("dup of the given descriptor");
    break;
  }
  return end;
}

// A file that cannot be opened gives an empty string, not an error; a missing trace thus reads as
// a run without writes.
std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The first directory with an executable of that name wins; an empty string means that none has
// one.
std::string findInPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    std::string candidate = std::string(dirs.substr(0, colon)) + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    // "/usr/bin:/bin" has its colon at 8, so 9 characters go and "/bin" is left. The last entry
    // has no colon and needs its own case: npos + 1 wraps to 0, which would remove nothing and
    // loop forever.
    dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
  }
  return {};
}

// The whole text must be the number: "3x", an empty text and a value out of range all give false.
// `number` may have been set even so, as with "3x". A minus sign is accepted only for signed
// types.
template <typename Number> bool parseNumber(std::string_view text, Number& number) {
  const char* end = text.data() + text.size();
  const auto [next, problem] = std::from_chars(text.data(), end, number);
  return problem == std::errc() && next == end;
}

// strace's record of a write: "1234 write(1, "18\n", 3)   = 3", or "... = -1 EIO (...)", the
// process id first. The data may hold anything, but it comes after "write(FD, " and what
// follows the last " = " is only the result, preceded by the size.
std::optional<WriteCall> parseWrite(std::string_view text) {
  // The search gives npos for a line of nothing but digits and spaces; min turns that into
  // removing the whole line.
  text.remove_prefix(std::min(text.find_first_not_of("0123456789 "), text.size()));
  constexpr std::string_view call = "write(";
  const std::size_t comma = text.find(", ");
  const std::size_t equals = text.rfind(" = ");
  // Also drops the trace's other lines, such as "+++ exited with 0 +++".
  if (!text.starts_with(call) || comma == std::string_view::npos ||
      equals == std::string_view::npos || equals < comma)
    return std::nullopt;
  // For `write(1, "18\n", 3)   = 3`, with \n being two characters in the trace, comma is 7 and
  // equals 21. Stepping back over the padding gives close 18, the parenthesis, and the last ", "
  // before it puts size at 17. The three numbers are then read from "1", "3" and "3".
  const std::size_t close = text.find_last_not_of(' ', equals);
  const std::size_t size = text.rfind(", ", close) + 2;
  std::string_view result = text.substr(equals + 3);
  const std::size_t space = result.find(' ');
  WriteCall w;
  // The npos test has to come first, since text[close] would otherwise read out of bounds.
  if (close == std::string_view::npos || text[close] != ')' ||
      !parseNumber(text.substr(call.size(), comma - call.size()), w.fd) ||
      !parseNumber(text.substr(size, close - size), w.requested) ||
      !parseNumber(result.substr(0, space), w.result))
    return std::nullopt;
  // "-1 EIO (Input/output error)" has its first space at 2; what follows it, up to the next space,
  // is "EIO".
  if (w.result < 0 && space != std::string_view::npos) {
    result.remove_prefix(space + 1);
    w.error = result.substr(0, result.find(' '));
  }
  return w;
}

std::vector<WriteCall> parseWrites(const std::string& trace) {
  std::vector<WriteCall> writes;
  std::istringstream in(trace);
  // strace escapes line feeds inside the data, so a record stays on one line of the trace.
  for (std::string text; std::getline(in, text);) {
    if (std::optional<WriteCall> w = parseWrite(text)) writes.push_back(std::move(*w));
  }
  return writes;
}

std::vector<std::string> environmentFor(const Invocation& call) {
  std::vector<std::string> env;
  // A given environment replaces the test's own entirely, PATH included.
  if (call.env) {
    env = *call.env;
  } else {
    for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  }
  if (call.strace) {
    // The leak checker of a sanitized build stops the world with ptrace, which a traced
    // process cannot; elsewhere the setting means nothing.
    std::string options = "ASAN_OPTIONS=detect_leaks=0";
    for (std::string& entry : env) {
      if (entry.starts_with("ASAN_OPTIONS=")) {
        // Options already set are kept and the new one is appended: "ASAN_OPTIONS=a=1" becomes
        // "ASAN_OPTIONS=a=1:detect_leaks=0". The old entry is only emptied here, because erasing
        // it would upset the loop, and std::erase removes it below.
        options = entry + ":detect_leaks=0";
        entry.clear();
      }
    }
    std::erase(env, std::string());
    env.push_back(options);
  }
  return env;
}

// Makes the null-terminated array that execve expects. An empty vector gives an array of just the
// null pointer, which is how a child gets no argv at all.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// Reads every reader until its end (EOF, or EIO from a terminal master whose slave has gone).
// Returns false when the limit passed first.
bool drainReaders(std::vector<std::pair<Fd*, std::string*>> readers,
                  std::chrono::steady_clock::time_point deadline) {
  // Endpoints without a reader have nothing to wait for; if none has one, the function returns
  // true at once.
  std::erase_if(readers, [](const auto& r) { return r.first->get() < 0; });
  while (!readers.empty()) {
    // Rebuilt each round so that fds[i] belongs to readers[i]; finished readers are therefore
    // erased only after the inner loop.
    std::vector<pollfd> fds;
    for (const auto& r : readers) fds.push_back({r.first->get(), POLLIN, 0});
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Less than a millisecond left is cut to 0 and counts as passed. A negative timeout must not
    // reach poll, which would take it as no limit.
    if (left.count() <= 0) return false;
    const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) fail("poll");
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // Any event leads to a read, not just POLLIN: a hang-up may come alone, and only read tells
      // whether data or the end follows.
      if (fds[i].revents == 0) continue;
      char chunk[65536];
      // One read for each ready descriptor per round, so a busy stream cannot keep the other from
      // being emptied and stall the child on a full pipe.
      const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        readers[i].second->append(chunk, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The end, or a lasting error. EINTR and EAGAIN leave the reader in place for the next
        // round.
        readers[i].first->reset();
      }
    }
    std::erase_if(readers, [](const auto& r) { return r.first->get() < 0; });
  }
  return true;
}

} // namespace

// A count of 0 gives an empty string, and one beyond the table gives the whole table.
std::string firstLines(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < programLines.size(); ++i) text += programLines[i];
  return text;
}

// The names also become parts of GoogleTest test names, so they must stay distinct and purely
// alphanumeric.
std::string_view targetName(Target target) {
  switch (target) {
  case Target::Terminal:
    return "Terminal";
  case Target::Pipe:
    return "Pipe";
  case Target::NonBlockingPipe:
    return "NonBlockingPipe";
  case Target::Fifo:
    return "Fifo";
  case Target::File:
    return "File";
  case Target::Socket:
    return "Socket";
  case Target::DevFull:
    return "DevFull";
  case Target::BrokenPipe:
    return "BrokenPipe";
  case Target::Closed:
    return "Closed";
  case Target::Given:
    return "Given";
  case Target::SameAsStdout:
    return "SameAsStdout";
  }
  return "?";
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(Target target, std::ostream* os) {
  *os << targetName(target);
}

void PrintTo(const WriteCall& w, std::ostream* os) {
  *os << "fd" << w.fd << ' ' << w.requested << ' ';
  // Negative results are handled first, since the cast below would turn -1 into a huge size. A
  // write of 3 that took 1 prints as "fd1 3 took 1".
  if (w.result < 0) {
    *os << w.error;
  } else if (static_cast<std::size_t>(w.result) == w.requested) {
    *os << "ok";
  } else {
    *os << "took " << w.result;
  }
}

// "commitBuffer", "resource vanished" and EPIPE give "ninesteps: <stdout>: commitBuffer: resource
// vanished (Broken pipe)" and a line feed.
std::string failureLine(std::string_view operation, std::string_view kind, int errnum) {
  return "ninesteps: <stdout>: " + std::string(operation) + ": " + std::string(kind) + " (" +
         std::strerror(errnum) + ")\n";
}

// These are sizes asked for, not taken: 12 bytes that went out as 5 and then 7 give {12, 7}.
std::vector<std::size_t> requestedSizes(const std::vector<WriteCall>& writes) {
  std::vector<std::size_t> sizes;
  for (const WriteCall& w : writes) sizes.push_back(w.requested);
  return sizes;
}

Result run(const Invocation& call) {
  // Declared first and so destroyed last: the files stay until the descriptors are closed, also
  // when something below throws.
  TempDir dir;
  Endpoint out = makeEndpoint(call.out, call.givenStdout, dir, "stdout");
  // Must follow stdout's endpoint, whose child end it copies for SameAsStdout.
  Endpoint err = makeEndpoint(call.err, out.child.get(), dir, "stderr");
  // The child's stdin is at its end from the start, so a program that reads it does not wait for
  // input.
  Fd input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (input.get() < 0) fail("open /dev/null");

  // Everything the child needs is made before fork: after it, only exec-safe calls.
  std::string program = call.binary;
  std::vector<std::string> args;
  std::string tracePath;
  if (call.strace) {
    // If strace is not found the path is empty, execve fails and the child ends with 127. Tests
    // ask cannotRun beforehand to skip instead.
    program = findInPath("strace");
    tracePath = dir.file("trace");
    // With -o the trace goes to a file and stays out of the child's stderr. With -f the lines
    // begin with the process id that parseWrite strips.
    args = {"strace", "-f", "-o", tracePath, "-e", "trace=write"};
    if (!out.path.empty()) args.insert(args.end(), {"-P", out.path});
    if (!call.strace->inject.empty() && out.path.empty())
      throw std::logic_error("faults are injected only into a stdout that has a path");
    if (!call.strace->inject.empty())
      args.insert(args.end(), {"-e", "inject=" + call.strace->inject});
    // "--" ends strace's own options; what follows is the program and its arguments.
    args.insert(args.end(), {"--", call.binary});
    // The size test keeps begin() + 1 within the vector when argv is given but empty.
    if (call.argv && call.argv->size() > 1)
      args.insert(args.end(), call.argv->begin() + 1, call.argv->end());
  } else {
    args = call.argv.value_or(std::vector<std::string>{call.binary});
  }
  std::vector<std::string> env = environmentFor(call);
  // argv and envp point into the strings of args and env, so neither vector may change from here
  // until execve.
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);

  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    // Its own session and process group, so that a run over the limit dies whole; the
    // broken-pipe signal and the signal mask as a shell would leave them.
    ::setsid();
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(input.get(), 0);
    // dup2 clears close-on-exec on the copy, so only the standard descriptors survive execve.
    if (err.child.get() >= 0) ::dup2(err.child.get(), 2);
    // Without the close the child would inherit the test's own stdout.
    if (out.child.get() >= 0) {
      ::dup2(out.child.get(), 1);
    } else {
      ::close(1);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    // _exit, not exit or a throw: the child holds copies of the parent's objects and stdio
    // buffers, and unwinding would delete the temporary directory under the parent. 127 is the
    // status a shell gives for a command not found.
    _exit(127);
  }

  // Has to happen before reading: a write end still open here would keep the end of file from
  // arriving, and each run would last until the limit.
  out.child.reset();
  err.child.reset();
  Result result;
  // One deadline covers both reading the output and waiting for the exit.
  const auto deadline = std::chrono::steady_clock::now() + runLimit;
  // Let the child fill the one-page pipe first, so that it has to wait for room; what arrives
  // does not depend on it.
  if (call.out == Target::NonBlockingPipe) ::usleep(50000);
  if (!drainReaders({{&out.reader, &result.out}, {&err.reader, &result.err}}, deadline)) {
    // The child's setsid made its pid the group's id as well, so the negative pid reaches the
    // whole group. Bytes read so far stay in the result.
    result.timedOut = true;
    ::kill(-pid, SIGKILL);
  }
  int status = 0;
  // The end of output is not the end of the child: it may close its streams and go on, or have had
  // no reader at all, as with File. So the wait polls under the same deadline rather than
  // blocking.
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) fail("waitpid");
    if (!result.timedOut && std::chrono::steady_clock::now() > deadline) {
      result.timedOut = true;
      ::kill(-pid, SIGKILL);
    }
    ::usleep(1000);
  }
  // Under strace pid is strace itself, which ends with the status or signal of the program it
  // traced.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (out.readFileAfter) result.out = readWholeFile(out.path);
  if (call.strace) {
    for (WriteCall& w : parseWrites(readWholeFile(tracePath))) {
      // Copied here because the next line moves it: a write to descriptor 1 belongs in both lists.
      if (w.fd == 1) result.writes.push_back(w);
      if (w.fd == 1 || w.fd == 2) result.outAndErrWrites.push_back(std::move(w));
    }
  }
  return result;
}

namespace {

// Traces a trivial program for real, since strace may be installed and still be refused ptrace.
std::optional<std::string> probeStrace() {
  if (findInPath("strace").empty()) return "strace is not installed (not found in PATH)";
  Invocation probe;
  probe.binary = "/bin/true";
  probe.strace = StraceOptions{};
  const Result r = run(probe);
  // /bin/true prints nothing, so text on stderr counts as a problem even when the status is 0.
  if (r.exitCode == 0 && r.err.empty()) return std::nullopt;
  std::string why = "strace may not trace here: tracing /bin/true, it ";
  // exitCode is still -1 when a signal ended the child.
  why += r.exitCode >= 0 ? "exited with status " + std::to_string(r.exitCode)
                         : "was killed by signal " + std::to_string(r.signal);
  if (!r.err.empty()) why += " and said: " + r.err.substr(0, r.err.find('\n'));
  return why;
}

// Makes the same call as makeEndpoint and closes both ends at once, so a refusal shows up as a
// reason to skip.
std::optional<std::string> probeTerminal() {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    return std::string("no pseudo-terminal can be opened here: openpty: ") + std::strerror(errno);
  ::close(master);
  ::close(slave);
  return std::nullopt;
}

} // namespace

std::optional<std::string> cannotRun(const Invocation& call) {
  if (call.strace) {
    // A function-local static: the probe runs when the first traced call asks, and its answer
    // serves the rest of the process.
    static const std::optional<std::string> straceProblem = probeStrace();
    if (straceProblem) return straceProblem;
  }
  if (call.out == Target::Terminal || call.err == Target::Terminal) {
    static const std::optional<std::string> terminalProblem = probeTerminal();
    if (terminalProblem) return terminalProblem;
  }
  return std::nullopt;
}

} // namespace e2e
