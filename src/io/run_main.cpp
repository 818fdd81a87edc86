#include "io/run_main.hpp"

#include "io/handle.hpp"
#include "io/io_error.hpp"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>

namespace io {

namespace {

extern "C" void ignoreSignal(int /*signal*/) {}

// With a handler in place (rather than SIG_IGN, which children would inherit), a write to a
// pipe without a reader fails with EPIPE instead of killing the process.
void catchBrokenPipe() noexcept {
  struct sigaction action {};
  action.sa_handler = ignoreSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

// A reader that went away is the reader's business: `ninesteps | head -c0` stays quiet.
bool isQuietEnd(const IOError& error) noexcept {
  return error.kind == IOErrorType::ResourceVanished && error.errnum == EPIPE &&
         error.channel == &stdoutHandle();
}

void writeFailureLine(std::string_view name, std::string_view message) noexcept {
  try {
    std::string line;
    line.reserve(name.size() + message.size() + 3);
    line.append(name).append(": ").append(message).push_back('\n');
    FdSink sink{2};
    (void)drain(sink, line); // nowhere left to report a failure of this write
  } catch (...) {
  }
}

int endAfterFailure(std::string_view name, std::string_view message, bool quiet) noexcept {
  flushStdHandles();
  if (quiet) {
    flushStdHandles();
    return EXIT_SUCCESS;
  }
  try {
    hFlush(stdoutHandle());
  } catch (...) {
  }
  writeFailureLine(name, message);
  flushStdHandles();
  return EXIT_FAILURE;
}

int run(std::string_view name, MainSequence mainSequence) noexcept {
  try {
    mainSequence();
    // Unlike a failure that is swallowed here, a failed final flush is reported the same way
    // as a failure during the run: losing the output must not look like success.
    hFlush(stdoutHandle());
  } catch (const IOError& error) {
    std::string message;
    try {
      message = describe(error);
    } catch (...) { // out of memory: the line goes without its message, the status stays right
    }
    return endAfterFailure(name, message, isQuietEnd(error));
  } catch (const std::exception& error) {
    return endAfterFailure(name, error.what(), false);
  } catch (...) {
    return endAfterFailure(name, "unknown failure", false);
  }
  flushStdHandles();
  return EXIT_SUCCESS;
}

} // namespace

std::string_view programName(const char* argv0) noexcept {
  if (argv0 == nullptr) return {};
  const std::string_view path{argv0};
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void flushStdHandles() noexcept {
  try {
    hFlush(stdoutHandle());
  } catch (...) {
  }
  try {
    hFlush(stderrHandle());
  } catch (...) {
  }
}

void runMain(int argc, char** argv, MainSequence mainSequence) noexcept {
  // Only the character type: system error texts stay in the default message locale.
  std::setlocale(LC_CTYPE, "");
  const std::string_view name = programName(argc > 0 ? argv[0] : nullptr);
  catchBrokenPipe();
  std::exit(run(name, mainSequence));
}

} // namespace io
