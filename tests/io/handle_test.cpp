/*
 * Checks when and in what pieces io::Handle passes its bytes to a sink, and what it keeps when a
 * write fails. Tests build a Channel, whose sink follows a script of outcomes, drive it with
 * hPutStr and hFlush, and compare the sink's record and pending() with a table. The tables count
 * on a write call beyond the end of the script taking all that it is offered. The standard
 * channels are examined in a forked child, because their mode depends on what descriptor 1 is when
 * they are first used.
 */
#include "io/handle.hpp"
#include "io/io_error.hpp"
#include "scripted_sink.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using io::BufferMode;
using iotest::Outcome;
using iotest::ScriptedSink;

// Unlike the names of the standard channels, so an error carrying it must have got it from the
// handle under test.
constexpr std::string_view channelName = "<channel under test>";

// A channel over a scripted sink, with a buffer of its own.
struct Channel {
  // The script holds one outcome per write call, in order; left empty, each write takes
  // everything.
  Channel(BufferMode mode, std::size_t bufferSize, std::vector<Outcome> script = {})
      : sink(std::move(script)), buffer(bufferSize), handle(sink, channelName, mode, buffer) {}
  // sink and buffer must stay declared before handle: members are built in this order, and
  // handle's constructor is given both.
  ScriptedSink sink;
  std::vector<char> buffer;
  io::Handle handle;
};

// Bytes that differ from their neighbours (period 89, prime to every buffer size used), so a
// lost, repeated or reordered byte changes the text.
std::string pattern(std::size_t length, std::size_t from) {
  std::string text(length, ' ');
  // `from` is the number of bytes sent before, so position p of the whole output holds '!' + p %
  // 89: '!' at 0, 'y' at 88, '!' again at 89. No line feed falls in that range, so a text from
  // here cannot set off a line-mode write by itself.
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('!' + (from + i) % 89);
  return text;
}

// The names are also part of the report that the standard channels test compares word for word.
std::string_view modeName(BufferMode mode) {
  switch (mode) {
  case BufferMode::NoBuffering:
    return "NoBuffering";
  case BufferMode::LineBuffering:
    return "LineBuffering";
  case BufferMode::BlockBuffering:
    return "BlockBuffering";
  }
  return "?";
}

// The sinks here have no script, so the number of writes and the bytes held follow from the total
// handed over so far, however it was split into requests.
TEST(Handle, BlockBufferingWritesOnlyFullBuffersUntilFlushed) {
  // Request lengths as k * bufferSize + d: just below, at and just beyond the buffer's edge,
  // several buffers at once, and requests that straddle the edge after earlier ones.
  struct Length {
    // In units of the buffer: with 5 bytes, {3, 1} is a request of 16.
    long k;
    long d;
  };
  const std::vector<std::vector<Length>> sequences = {
      {{0, 1}},
      {{1, -1}},
      {{1, 0}},
      {{1, 1}},
      {{2, 0}},
      {{3, 1}},
      {{1, -1}, {0, 1}},
      {{1, -1}, {0, 2}},
      {{0, 1}, {1, 0}},
      {{0, 3}, {3, 2}, {1, -2}, {0, 0}},
      {{1, 0}, {1, 0}, {0, 1}},
      {{0, 2}, {2, -1}, {1, -1}, {1, 1}},
  };
  // One byte, where each byte fills the buffer; a small size that is easy to follow; and the size
  // the real stdout uses.
  for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{5}, io::stdoutBufferSize}) {
    for (std::size_t s = 0; s < sequences.size(); ++s) {
      SCOPED_TRACE("buffer " + std::to_string(bufferSize) + ", sequence " + std::to_string(s));
      Channel channel{BufferMode::BlockBuffering, bufferSize};
      std::string all;
      for (std::size_t r = 0; r < sequences[s].size(); ++r) {
        const Length length = sequences[s][r];
        const long n = length.k * static_cast<long>(bufferSize) + length.d;
        // Every other request carries its line feed: block buffering does not look at it.
        const bool newline = r % 2 == 1;
        // With a one-byte buffer {1, -2} comes to -1, so the length is held at 0; converted to
        // size_t it would become enormous.
        const std::string text = pattern(static_cast<std::size_t>(std::max(n, 0L)), all.size());
        io::hPutStr(channel.handle, text, newline);
        all += text;
        if (newline) all += '\n';
        // With a buffer of 5, {1, -1} hands over 4 bytes: no write, 4 pending. {0, 2} then adds 2
        // and a line feed, 7 in all: one write of 5, and 2 pending.
        EXPECT_EQ(channel.sink.writeCalls(), all.size() / bufferSize) << "request " << r;
        EXPECT_EQ(channel.handle.pending(), all.size() % bufferSize) << "request " << r;
      }
      // Checked before the flush, which alone may write less than a full buffer.
      for (const std::string& taken : channel.sink.taken()) EXPECT_EQ(taken.size(), bufferSize);
      io::hFlush(channel.handle);
      EXPECT_EQ(channel.sink.accepted(), all);
      EXPECT_EQ(channel.handle.pending(), 0U);
      const std::size_t writes = channel.sink.writeCalls();
      // The flush adds one write for a remainder and none when the total is a multiple of the
      // buffer: 7 bytes with a buffer of 5 make 1 + 1 writes.
      EXPECT_EQ(writes, all.size() / bufferSize + (all.size() % bufferSize != 0 ? 1 : 0));
      io::hFlush(channel.handle);
      EXPECT_EQ(channel.sink.writeCalls(), writes) << "a flush with nothing pending wrote";
    }
  }
}

// Each case is a conversation with one channel: requests in turn, each with the writes it must
// cause by the time it returns, then a flush.
TEST(Handle, EachModeWritesWhatItHoldsAtTheRightMoment) {
  struct Request {
    std::string_view text;
    bool newline;
    std::vector<std::string_view> writes; // made while this request is handed over
  };
  struct Case {
    const char* name;
    BufferMode mode;
    // stdoutBufferSize leaves room for the whole case, so only the mode decides when to write; 4
    // and 1 make the text overflow the buffer as well.
    std::size_t bufferSize;
    std::vector<Request> requests;
    std::vector<std::string_view> flushWrites; // made by an hFlush after the requests
  };
  // In the cases with a buffer of 4, "abcdefghij" and its line feed are 11 bytes and leave as 4, 4
  // and 3. An empty list of writes is a claim too: the request must be held back, or had nothing
  // to send.
  const std::vector<Case> cases = {
      {"line: each line of the run leaves in one write as it is handed over",
       BufferMode::LineBuffering,
       io::stdoutBufferSize,
       {{"18", true, {"18\n"}},
        {"AAAAAAAAA", true, {"AAAAAAAAA\n"}},
        {"18", true, {"18\n"}},
        {"Finding zelbrix", true, {"Finding zelbrix\n"}},
        {"\"\"", true, {"\"\"\n"}},
        {"\"\"", true, {"\"\"\n"}},
        {"\"asdasdsad\"", true, {"\"asdasdsad\"\n"}},
        {"16", true, {"16\n"}},
        {"True", true, {"True\n"}}},
       {}},
      {"line: embedded line feeds write once per line",
       BufferMode::LineBuffering,
       io::stdoutBufferSize,
       {{"ab\ncd\n", false, {"ab\n", "cd\n"}}, {"ef\ngh", true, {"ef\n", "gh\n"}}},
       {}},
      {"line: a text without line feed stays until the next line feed",
       BufferMode::LineBuffering,
       io::stdoutBufferSize,
       {{"abc", false, {}}, {"de", false, {}}, {"f", true, {"abcdef\n"}}},
       {}},
      {"line: a text without line feed stays until the flush",
       BufferMode::LineBuffering,
       io::stdoutBufferSize,
       {{"abc", false, {}}},
       {"abc"}},
      {"line: the rest after the last line feed waits for the next one",
       BufferMode::LineBuffering,
       io::stdoutBufferSize,
       {{"ab\ncd", false, {"ab\n"}}, {"ef\ngh", false, {"cdef\n"}}},
       {"gh"}},
      {"line: empty lines and empty requests",
       BufferMode::LineBuffering,
       io::stdoutBufferSize,
       {{"\n\n", false, {"\n", "\n"}}, {"", true, {"\n"}}, {"", false, {}}},
       {}},
      {"line: a line that fills the buffer exactly leaves in one write",
       BufferMode::LineBuffering,
       4,
       {{"abc", true, {"abc\n"}}},
       {}},
      {"line: a line longer than the buffer leaves in full buffers, then at its line feed",
       BufferMode::LineBuffering,
       4,
       {{"abcdefghij", true, {"abcd", "efgh", "ij\n"}}, {"k", false, {}}},
       {"k"}},
      {"line: one-byte buffer", BufferMode::LineBuffering, 1, {{"ab", true, {"a", "b", "\n"}}}, {}},
      {"block: line feeds do not write",
       BufferMode::BlockBuffering,
       io::stdoutBufferSize,
       {{"18", true, {}}, {"a\nb\n", false, {}}, {"", true, {}}},
       {"18\na\nb\n\n"}},
      {"block: a request that fills the buffer exactly goes out at once",
       BufferMode::BlockBuffering,
       4,
       {{"abcd", false, {"abcd"}}, {"ab", false, {}}, {"c", true, {"abc\n"}}, {"e", true, {}}},
       {"e\n"}},
      {"none: every request at once",
       BufferMode::NoBuffering,
       io::stdoutBufferSize,
       {{"a", false, {"a"}},
        {"bc", true, {"bc\n"}},
        {"de\nf", false, {"de\nf"}},
        {"", true, {"\n"}},
        {"", false, {}}},
       {}},
      {"none: a request larger than the buffer arrives complete before it returns",
       BufferMode::NoBuffering,
       4,
       {{"abcdefghij", true, {"abcd", "efgh", "ij\n"}}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Channel channel{c.mode, c.bufferSize};
    std::vector<std::string> expected;
    for (const Request& request : c.requests) {
      io::hPutStr(channel.handle, request.text, request.newline);
      expected.insert(expected.end(), request.writes.begin(), request.writes.end());
      // Compares the whole history after each request, so a write that comes too early or too late
      // shows up at the request concerned and not just at the end.
      EXPECT_EQ(channel.sink.taken(), expected) << "after request \"" << request.text << "\"";
    }
    io::hFlush(channel.handle);
    expected.insert(expected.end(), c.flushWrites.begin(), c.flushWrites.end());
    // Where flushWrites is empty, this shows that the requests had left nothing behind.
    EXPECT_EQ(channel.sink.taken(), expected) << "after the flush";
    EXPECT_EQ(channel.handle.pending(), 0U);
  }
}

// Short writes, EINTR and EAGAIN must stay invisible to the caller: no exception, and the full
// text in the sink when the call returns.
TEST(Handle, TransientWriteOutcomesAreRetriedUntilEveryByteIsTaken) {
  struct Case {
    const char* name;
    std::vector<Outcome> script;
    // Entry i counts the waits between call i - 1 and call i. A wait follows EAGAIN or a write
    // that took nothing, but not EINTR or a short write. The list is one longer than the script
    // because a last, unscripted call takes the rest.
    std::vector<std::size_t> waitsBefore; // per write call
  };
  const std::vector<Case> cases = {
      {"short writes are resumed",
       {Outcome::take(1), Outcome::take(7), Outcome::take(1), Outcome::take(20)},
       {0, 0, 0, 0, 0}},
      {"a write that takes nothing waits for room",
       {Outcome::take(0), Outcome::take(3), Outcome::take(0)},
       {0, 1, 0, 1}},
      {"EINTR is retried without waiting",
       {Outcome::fail(EINTR), Outcome::take(5), Outcome::fail(EINTR), Outcome::fail(EINTR)},
       {0, 0, 0, 0, 0}},
      {"EAGAIN waits, then retries",
       {Outcome::fail(EAGAIN), Outcome::take(10), Outcome::fail(EAGAIN), Outcome::fail(EAGAIN)},
       {0, 1, 0, 1, 1}},
      {"all of them mixed",
       {Outcome::take(2), Outcome::fail(EINTR), Outcome::fail(EAGAIN), Outcome::take(0),
        Outcome::take(30)},
       {0, 0, 0, 1, 1, 0}},
  };
  // The same outcomes met by a line handed over and by a flush.
  struct Way {
    const char* name;
    BufferMode mode;
    bool flush;
  };
  const Way ways[] = {{"hPutStr of a line", BufferMode::LineBuffering, false},
                      {"hFlush", BufferMode::BlockBuffering, true}};
  // 41 bytes with the line feed, more than any script takes (at most 2 + 30), so each script is
  // used up before the text is.
  const std::string text = pattern(40, 0);
  const std::string line = text + '\n';
  for (const Case& c : cases) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string{c.name} + ", " + way.name);
      Channel channel{way.mode, io::stdoutBufferSize, c.script};
      io::hPutStr(channel.handle, text, true);
      // In line mode the line feed has already forced the write inside hPutStr; in block mode the
      // text is still held and the flush meets the script.
      if (way.flush) io::hFlush(channel.handle);
      EXPECT_EQ(channel.sink.accepted(), line);
      EXPECT_EQ(channel.handle.pending(), 0U);
      EXPECT_EQ(channel.sink.waitsBefore(), c.waitsBefore);
      // Each call is offered exactly what is still missing: nothing skipped, nothing again.
      std::size_t done = 0;
      for (std::size_t i = 0; i < channel.sink.writeCalls(); ++i) {
        // After take(1) and take(7), done is 8 and the third call must be offered the 33 bytes
        // from there on. This relies on taken() having an entry for each call, empty where the
        // call failed or took nothing.
        EXPECT_EQ(channel.sink.offered()[i], line.substr(done)) << "write call " << i;
        done += channel.sink.taken()[i].size();
      }
    }
  }
}

// A buffer that can hold no byte would leave every request waiting for room forever.
TEST(Handle, RefusesAnEmptyBuffer) {
  for (const BufferMode mode :
       {BufferMode::NoBuffering, BufferMode::LineBuffering, BufferMode::BlockBuffering}) {
    SCOPED_TRACE(modeName(mode));
    // Refused by the constructor, before any request is made. NoBuffering is no exception, since
    // its requests pass through the buffer too, as the case with a 4-byte buffer above shows.
    EXPECT_THROW(Channel(mode, 0), std::invalid_argument);
  }
}

// Pairs each error number with each way of reaching a write, so the operation must follow from the
// call that was made and the kind from errno alone.
TEST(Handle, HardWriteErrorThrowsIOErrorOfTheChannel) {
  struct Error {
    int errnum;
    io::IOErrorType kind;
    std::string_view kindText;
  };
  // EPIPE and ECONNRESET share a kind, so a handler that needs to tell them apart has to look at
  // errnum.
  const Error errors[] = {
      {EIO, io::IOErrorType::HardwareFault, "hardware fault"},
      {EPIPE, io::IOErrorType::ResourceVanished, "resource vanished"},
      {ECONNRESET, io::IOErrorType::ResourceVanished, "resource vanished"},
      {ENOSPC, io::IOErrorType::ResourceExhausted, "resource exhausted"},
      {EBADF, io::IOErrorType::InvalidArgument, "invalid argument"},
      {EDQUOT, io::IOErrorType::PermissionDenied, "permission denied"},
  };
  struct Way {
    const char* name;
    BufferMode mode;
    std::size_t bufferSize;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*act)(io::Handle&);
    // What the error must name: "commitBuffer" when the write happened inside hPutStr, "hFlush"
    // when a flush made it.
    std::string_view operation;
  };
  const Way ways[] = {
      {"a line in line mode", BufferMode::LineBuffering, 64,
       [](io::Handle& h) { io::hPutStr(h, "line", true); }, "commitBuffer"},
      {"a request unbuffered", BufferMode::NoBuffering, 64,
       [](io::Handle& h) { io::hPutStr(h, "text", false); }, "commitBuffer"},
      {"a request filling the block buffer", BufferMode::BlockBuffering, 4,
       [](io::Handle& h) { io::hPutStr(h, "abcd", false); }, "commitBuffer"},
      {"a flush in block mode", BufferMode::BlockBuffering, 64,
       [](io::Handle& h) {
         // "abc" and a line feed fit in 64 bytes and block mode ignores the line feed, so the
         // scripted failure is left for the flush.
         io::hPutStr(h, "abc", true);
         io::hFlush(h);
       },
       "hFlush"},
      {"a flush of a part line in line mode", BufferMode::LineBuffering, 64,
       [](io::Handle& h) {
         // Without a line feed, line mode holds the text, and again the flush is the first to
         // write.
         io::hPutStr(h, "abc", false);
         io::hFlush(h);
       },
       "hFlush"},
  };
  for (const Error& error : errors) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string{way.name} + ", errno " + std::to_string(error.errnum));
      // Only the first write is scripted to fail. A mistaken retry would succeed, and would show
      // as a missing exception and a second write call.
      Channel channel{way.mode, way.bufferSize, {Outcome::fail(error.errnum)}};
      try {
        way.act(channel.handle);
        // Reached only when act returned normally. It records the failure without leaving the
        // test, so the remaining pairs still run.
        ADD_FAILURE() << "no IOError thrown";
      } catch (const io::IOError& e) {
        // Compared by address: the error must point to this very handle, which is how a catcher
        // can tell one channel's failure from another's.
        EXPECT_EQ(e.channel, &channel.handle);
        EXPECT_EQ(e.kind, error.kind);
        EXPECT_EQ(e.operation, way.operation);
        EXPECT_EQ(e.errnum, error.errnum);
        EXPECT_EQ(e.description, std::strerror(error.errnum));
        EXPECT_EQ(e.streamName, channelName);
        // For a flush that met EIO: "<channel under test>: hFlush: hardware fault (Input/output
        // error)".
        EXPECT_EQ(io::describe(e), std::string{channelName} + ": " + std::string{way.operation} +
                                       ": " + std::string{error.kindText} + " (" +
                                       std::strerror(error.errnum) + ")");
      }
      EXPECT_EQ(channel.sink.writeCalls(), 1U) << "a hard error is not retried";
    }
  }
}

// A failed write must neither lose nor repeat bytes: what the sink did not take stays at the front
// of the buffer, and later requests line up behind it.
TEST(Handle, BytesLeftByAFailedWriteGoOutOnceAndFirstWhenAWriteSucceeds) {
  struct Step {
    bool flush; // hFlush, else hPutStr of text
    std::string_view text;
    bool newline;
    // Compared with `thrown`, which stays empty when the step raises nothing.
    std::string_view throws; // operation of the expected IOError; empty: no error
    // Also checked after a step that threw, when it counts the bytes still owed to the sink.
    std::size_t pendingAfter;
  };
  struct Case {
    const char* name;
    BufferMode mode;
    std::size_t bufferSize;
    std::vector<Outcome> script;
    std::vector<Step> steps;
    std::string_view arrived; // everything the sink took, in order
    std::size_t writeCalls;   // all of them, failed ones included
  };
  // In the first case the flush gets 3 of 8 bytes out before EIO and leaves 5. "XYZ" with its line
  // feed makes that 9, and the second flush sends them in one write, the third call in all. In the
  // case with a buffer of 4, "abcd" fails and fills the buffer, so the next request has to write
  // it out before "ef" can be stored.
  const std::vector<Case> cases = {
      {"a flush that fails after a short write; later requests follow the rest",
       BufferMode::BlockBuffering,
       io::stdoutBufferSize,
       {Outcome::take(3), Outcome::fail(EIO)},
       {{false, "abcdefgh", false, "", 8},
        {true, "", false, "hFlush", 5},
        {false, "XYZ", true, "", 9},
        {true, "", false, "", 0}},
       "abcdefghXYZ\n",
       3},
      {"a failed line leaves with the next line, in one write",
       BufferMode::LineBuffering,
       io::stdoutBufferSize,
       {Outcome::take(2), Outcome::fail(EPIPE)},
       {{false, "abcdef", true, "commitBuffer", 5}, {false, "gh", true, "", 0}},
       "abcdef\ngh\n",
       3},
      {"repeated failures keep the same bytes",
       BufferMode::BlockBuffering,
       io::stdoutBufferSize,
       {Outcome::fail(ENOSPC), Outcome::fail(ENOSPC), Outcome::take(1), Outcome::fail(EIO)},
       {{false, "abc", true, "", 4},
        {true, "", false, "hFlush", 4},
        {true, "", false, "hFlush", 4},
        {true, "", false, "hFlush", 3},
        {true, "", false, "", 0}},
       "abc\n",
       5},
      {"a full buffer that failed is written by the next request",
       BufferMode::BlockBuffering,
       4,
       {Outcome::fail(EIO)},
       {{false, "abcd", false, "commitBuffer", 4},
        {false, "ef", false, "", 2},
        {true, "", false, "", 0}},
       "abcdef",
       3},
      {"an unbuffered request that failed leaves with the next one",
       BufferMode::NoBuffering,
       io::stdoutBufferSize,
       {Outcome::take(1), Outcome::fail(EIO)},
       {{false, "ab", true, "commitBuffer", 2}, {false, "c", true, "", 0}},
       "ab\nc\n",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Channel channel{c.mode, c.bufferSize, c.script};
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      std::string_view thrown;
      try {
        if (step.flush) {
          io::hFlush(channel.handle);
        } else {
          io::hPutStr(channel.handle, step.text, step.newline);
        }
      } catch (const io::IOError& e) {
        // The loop goes on after an error, because the next step is what shows whether the unsent
        // bytes were kept.
        thrown = e.operation;
      }
      EXPECT_EQ(thrown, step.throws) << "step " << i;
      EXPECT_EQ(channel.handle.pending(), step.pendingAfter) << "step " << i;
    }
    // The sink's bytes over all steps: one dropped by a failure or sent twice would change this
    // text.
    EXPECT_EQ(channel.sink.accepted(), c.arrived);
    EXPECT_EQ(channel.sink.writeCalls(), c.writeCalls);
    // The steps of each case end with nothing pending, so this flush must not reach the sink.
    io::hFlush(channel.handle);
    EXPECT_EQ(channel.sink.writeCalls(), c.writeCalls) << "a flush with nothing pending wrote";
  }
}

// Runs `probe` in a child process whose descriptor 1 is a pipe and returns what it reports.
// The standard channels are made on first use, so the test process itself never touches
// io::stdoutHandle(): its mode is decided in the child, where descriptor 1 is known.
std::string reportFromChild(std::string (*probe)(), std::string& writtenToStdout) {
  // Two pipes, so that bytes the child writes to descriptor 1 by accident cannot mix with its
  // report.
  int out[2];
  int report[2];
  // Problems come back as text, which then fails the caller's comparison and shows the cause in
  // its message.
  if (::pipe(out) != 0 || ::pipe(report) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::close(report[0]);
    // Runs only after descriptor 1 has become the pipe, because the first use of stdoutHandle()
    // settles its mode.
    const std::string text = probe();
    std::string_view rest = text;
    // write may take only part of the text. On an error the report is cut short, which the caller
    // sees as a mismatch.
    while (!rest.empty()) {
      const ssize_t n = ::write(report[1], rest.data(), rest.size());
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::_exit(0);
  }
  ::close(out[1]);
  ::close(report[1]);
  // Reads up to the end of file and closes the descriptor. The end comes only because the parent
  // has closed its own write ends just above.
  auto readAll = [](int fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
      if (n < 0) {
        // A signal may interrupt the read, which is then repeated; other errors end it with what
        // has arrived so far.
        if (errno == EINTR) continue;
        break;
      }
      text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
  };
  // The report is read to its end first, so a probe must write less to descriptor 1 than a pipe
  // holds; beyond that it would block before it could report.
  std::string text = readAll(report[0]);
  writtenToStdout = readAll(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The suffix makes the comparison fail even when the report itself arrived complete.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += " [child failed]";
  return text;
}

TEST(Handle, StandardChannelsAreOneObjectEachWithTheirNamesAndModes) {
  std::string written;
  const std::string report = reportFromChild(
      [] {
        io::Handle& out = io::stdoutHandle();
        io::Handle& err = io::stderrHandle();
        std::string text;
        // Asks for the channel a second time and compares addresses; the bool prints as 1 when
        // both calls gave the same object.
        text += "stdout same=" + std::to_string(&out == &io::stdoutHandle());
        text += " name=" + std::string{out.name()} + " " + std::string{modeName(out.mode())};
        text += " pending=" + std::to_string(out.pending());
        text += "; stderr same=" + std::to_string(&err == &io::stderrHandle());
        text += " name=" + std::string{err.name()} + " " + std::string{modeName(err.mode())};
        text += "; distinct=" + std::to_string(&out != &err);
        return text;
      },
      written);
  // BlockBuffering is expected because the child's descriptor 1 is a pipe and not a terminal.
  EXPECT_EQ(report, "stdout same=1 name=<stdout> BlockBuffering pending=0; "
                    "stderr same=1 name=<stderr> NoBuffering; distinct=1");
  EXPECT_EQ(written, "") << "making the channels wrote to descriptor 1";
}

} // namespace
