// An io::Handle over a sink whose every write outcome comes from the input: short writes,
// writes that take nothing, EINTR, EAGAIN and hard errors. The front of the input is the
// program (mode, buffer size, then hPutStr and hFlush calls), the back is the sink's script.
//
// The ledger: `stream` holds every byte the channel has been handed, in order, and the sink
// keeps every byte it accepted. Each write must offer exactly the next bytes of the stream
// after those accepted, so nothing is lost, duplicated or reordered; a failed operation must
// carry the injected error; and after a last successful flush everything handed over has been
// accepted.
#include "fuzz_support.hpp"
#include "io/handle.hpp"
#include "io/io_error.hpp"
#include "io/sink.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view streamName = "<fuzzed>";
constexpr std::string_view putOperation = "commitBuffer";
constexpr std::string_view flushOperation = "hFlush";
// Keeps one run short however long the texts the input asks for (a 1-byte buffer makes a
// write call of every byte), while still filling the largest buffer a few times.
constexpr std::size_t streamLimit = 4 * io::stdoutBufferSize;

// The kinds, written out here rather than taken from the library.
io::IOErrorType expectedKind(int errnum) noexcept {
  switch (errnum) {
  case 1:   // EPERM
  case 27:  // EFBIG
  case 122: // EDQUOT
    return io::IOErrorType::PermissionDenied;
  case 5: // EIO
    return io::IOErrorType::HardwareFault;
  case 9:  // EBADF
  case 22: // EINVAL
  case 89: // EDESTADDRREQ
    return io::IOErrorType::InvalidArgument;
  case 28: // ENOSPC
    return io::IOErrorType::ResourceExhausted;
  case 32:  // EPIPE
  case 104: // ECONNRESET
    return io::IOErrorType::ResourceVanished;
  default:
    return io::IOErrorType::OtherError;
  }
}

std::string_view expectedKindText(io::IOErrorType kind) noexcept {
  switch (kind) {
  case io::IOErrorType::PermissionDenied:
    return "permission denied";
  case io::IOErrorType::HardwareFault:
    return "hardware fault";
  case io::IOErrorType::InvalidArgument:
    return "invalid argument";
  case io::IOErrorType::ResourceExhausted:
    return "resource exhausted";
  case io::IOErrorType::ResourceVanished:
    return "resource vanished";
  case io::IOErrorType::OtherError:
    break;
  }
  return "failed";
}

// The ten numbers a write can give, and one (EFAULT) that none of the kinds names.
constexpr std::array<int, 11> hardErrors{1, 5, 9, 22, 27, 28, 32, 89, 104, 122, 14};

// One write call as the channel made it: stream positions [begin, end).
struct Offer {
  std::size_t begin;
  std::size_t end;
};

class ScriptedSink final : public io::Sink {
public:
  ScriptedSink(fuzzing::Bytes& script, const std::string& stream, std::size_t bufferSize)
      : script_(script), stream_(stream), bufferSize_(bufferSize) {}

  io::WriteResult write(std::span<const char> bytes) noexcept override {
    FUZZ_CHECK(!owedWait_);       // after EAGAIN, or a write that took nothing, wait first
    FUZZ_CHECK(failedWith_ == 0); // a hard error ends the operation: no write after it
    FUZZ_CHECK(!bytes.empty());
    FUZZ_CHECK(bytes.size() <= bufferSize_);
    const std::size_t begin = accepted_.size();
    FUZZ_CHECK(begin + bytes.size() <= stream_.size());
    FUZZ_CHECK(std::memcmp(bytes.data(), stream_.data() + begin, bytes.size()) == 0);
    offers_.push_back({begin, begin + bytes.size()});

    const io::WriteResult result = decide(bytes.size());
    FUZZ_CHECK(result.taken <= bytes.size());
    accepted_.append(bytes.data(), result.taken);
    if (result.taken > 0) {
      stalls_ = 0;
    } else if (result.errnum == 0 || result.errnum == EINTR || result.errnum == EAGAIN) {
      ++stalls_;
    }
    if (result.errnum == EAGAIN || (result.errnum == 0 && result.taken == 0)) owedWait_ = true;
    if (result.errnum != 0 && result.errnum != EINTR && result.errnum != EAGAIN)
      failedWith_ = result.errnum;
    return result;
  }
  void awaitWritable() noexcept override { owedWait_ = false; }
  bool isTerminal() const noexcept override { return false; }

  void beginOperation() noexcept {
    offers_.clear();
    failedWith_ = 0;
  }
  void endOperation() const noexcept { FUZZ_CHECK(!owedWait_); }
  void takeEverything() noexcept { everything_ = true; }

  const std::string& accepted() const noexcept { return accepted_; }
  int failedWith() const noexcept { return failedWith_; }
  const std::vector<Offer>& offers() const noexcept { return offers_; }

private:
  io::WriteResult decide(std::size_t size) noexcept {
    // A sink that stalls only so often, and takes everything once its script is spent, so
    // every write out ends.
    if (everything_ || stalls_ >= 4 || script_.empty()) return {size, 0};
    const std::uint8_t b = script_.last();
    switch (b >> 5) {
    case 3: {
      const std::size_t some = (b & 16) != 0 ? size * (b & 15u) / 16 : std::size_t{1} + (b & 15u);
      return {std::clamp<std::size_t>(some, 1, size), 0};
    }
    case 4:
      return {0, 0};
    case 5:
      return {0, EINTR};
    case 6:
      return {0, EAGAIN};
    case 7:
      return {0, hardErrors[(b & 31u) % hardErrors.size()]};
    default:
      return {size, 0};
    }
  }

  fuzzing::Bytes& script_;
  const std::string& stream_;
  std::size_t bufferSize_;
  std::string accepted_;
  std::vector<Offer> offers_;
  int stalls_ = 0;
  int failedWith_ = 0;
  bool owedWait_ = false;
  bool everything_ = false;
};

void checkError(const io::IOError& error, const io::Handle& handle, std::string_view operation,
                int errnum) {
  FUZZ_CHECK(error.channel == &handle);
  FUZZ_CHECK(error.errnum == errnum);
  FUZZ_CHECK(error.kind == io::kindForErrno(errnum));
  FUZZ_CHECK(error.kind == expectedKind(errnum));
  FUZZ_CHECK(error.operation == operation);
  FUZZ_CHECK(error.streamName == streamName);
  FUZZ_CHECK(error.description == std::strerror(errnum));
  FUZZ_CHECK(std::string_view{error.what()} == error.description);
  std::string line{streamName};
  line.append(": ").append(operation).append(": ").append(expectedKindText(error.kind));
  line.append(" (").append(std::strerror(errnum)).append(")");
  FUZZ_CHECK(io::describe(error) == line);
}

class Run {
public:
  Run(fuzzing::Bytes& in, io::BufferMode mode, std::size_t bufferSize)
      : in_(in), mode_(mode), buffer_(bufferSize), sink_(in, stream_, bufferSize),
        handle_(sink_, streamName, mode, buffer_) {}

  void run() {
    FUZZ_CHECK(handle_.mode() == mode_ && handle_.name() == streamName);
    FUZZ_CHECK(handle_.pending() == 0);
    while (!in_.empty() && stream_.size() < streamLimit) {
      const std::uint8_t op = in_.next();
      if (op % 4 == 3) {
        perform(std::nullopt, false);
      } else {
        const std::string text = pickText(op);
        perform(text, (op & 4) != 0);
      }
    }
    // However it went, a sink that takes everything and one flush deliver all of it.
    sink_.takeEverything();
    perform(std::nullopt, false);
    FUZZ_CHECK(sink_.accepted() == stream_);
  }

private:
  // Texts whose letters follow the stream position, so that a byte lost or sent twice
  // shows, with line feeds where the input says.
  std::string pickText(std::uint8_t op) {
    std::size_t length = 0;
    switch ((op >> 3) & 3) {
    case 0:
      length = in_.next() % 8;
      break;
    case 1:
      length = in_.next() % 64;
      break;
    case 2:
      length = in_.next();
      break;
    default:
      length = (std::size_t{1} + in_.next()) * 64; // enough to fill the largest buffer
      break;
    }
    // Letters from the 61-letter cycle, a run at a time, then line feeds at gaps of about
    // `density` % 32 (none for 0); both loops stay short, as they are the run's hot part.
    static constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz012345678";
    std::string text;
    text.reserve(length);
    for (std::size_t at = stream_.size() % letters.size(); text.size() < length; at = 0)
      text.append(letters.substr(at, std::min(letters.size() - at, length - text.size())));
    const std::uint8_t density = in_.next();
    if (density != 0) {
      const std::uint32_t spread = 2u * (density % 32u) + 1;
      std::uint32_t state = density;
      for (std::size_t at = 0;; ++at) {
        state = state * 1664525u + 1013904223u;
        at += (state >> 16) % spread;
        if (at >= length) break;
        text[at] = '\n';
      }
    }
    return text;
  }

  // One hPutStr (with a text) or hFlush (without), and every check that follows from it.
  void perform(const std::optional<std::string>& text, bool addNewline) {
    const bool isPut = text.has_value();
    const std::size_t before = stream_.size();
    const std::size_t acceptedBefore = sink_.accepted().size();
    const bool cleanBefore = stream_.find('\n', acceptedBefore) == std::string::npos;
    std::size_t requestSize = 0;
    if (isPut) {
      stream_.append(*text);
      if (addNewline) stream_.push_back('\n');
      requestSize = stream_.size() - before;
    }

    sink_.beginOperation();
    std::optional<io::IOError> error;
    try {
      if (isPut) {
        io::hPutStr(handle_, *text, addNewline);
      } else {
        io::hFlush(handle_);
      }
    } catch (const io::IOError& caught) {
      error = caught;
    }
    sink_.endOperation();

    const std::size_t accepted = sink_.accepted().size();
    const std::size_t pending = handle_.pending();
    if (error) {
      FUZZ_CHECK(sink_.failedWith() != 0);
      checkError(*error, handle_, isPut ? putOperation : flushOperation, sink_.failedWith());
      // What failed stays pending; the rest of the request never entered the channel.
      FUZZ_CHECK(pending > 0);
      const std::size_t held = accepted + pending;
      FUZZ_CHECK(held >= before && held <= before + requestSize);
      stream_.resize(held);
    } else {
      FUZZ_CHECK(sink_.failedWith() == 0);
      FUZZ_CHECK(accepted + pending == stream_.size());
      FUZZ_CHECK(pending < buffer_.size()); // a full buffer goes out at once
      if (!isPut) FUZZ_CHECK(pending == 0);
    }
    for (const Offer& offer : sink_.offers()) FUZZ_CHECK(offer.end <= stream_.size());
    if (isPut) checkBuffering(before, acceptedBefore, cleanBefore, !error);
  }

  // When a request's bytes may and must reach the sink, by mode.
  void checkBuffering(std::size_t before, std::size_t acceptedBefore, bool cleanBefore,
                      bool returned) const {
    const std::size_t accepted = sink_.accepted().size();
    switch (mode_) {
    case io::BufferMode::NoBuffering:
      if (returned) FUZZ_CHECK(accepted == stream_.size());
      break;
    case io::BufferMode::LineBuffering: {
      // Each line feed sends the buffer, so a write never carries a line feed with bytes
      // after it, unless that line feed was left pending by an earlier failure.
      if (cleanBefore) {
        for (const Offer& offer : sink_.offers()) {
          const std::size_t lineFeed = stream_.find('\n', offer.begin);
          FUZZ_CHECK(lineFeed == std::string::npos || lineFeed >= offer.end - 1);
        }
      }
      if (!returned) break;
      // Everything through the request's last line feed is out.
      const std::size_t lastLineFeed = stream_.rfind('\n');
      if (lastLineFeed != std::string::npos && lastLineFeed >= before)
        FUZZ_CHECK(accepted > lastLineFeed);
      if (cleanBefore) FUZZ_CHECK(stream_.find('\n', accepted) == std::string::npos);
      break;
    }
    case io::BufferMode::BlockBuffering:
      // From an empty buffer, bytes leave only as whole buffers.
      if (acceptedBefore == before) {
        for (const Offer& offer : sink_.offers())
          FUZZ_CHECK((offer.end - before) % buffer_.size() == 0);
        if (returned)
          FUZZ_CHECK(stream_.size() - accepted == (stream_.size() - before) % buffer_.size());
      }
      break;
    }
  }

  fuzzing::Bytes& in_;
  io::BufferMode mode_;
  std::string stream_;
  std::vector<char> buffer_;
  ScriptedSink sink_;
  io::Handle handle_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Bytes in(data, size);
  const auto mode = static_cast<io::BufferMode>(in.next() % 3);
  const std::uint8_t sizeByte = in.next();
  const std::size_t bufferSize = sizeByte >= 0xf0 ? io::stdoutBufferSize : 1u + sizeByte % 64u;
  Run run(in, mode, bufferSize);
  run.run();
  return 0;
}
