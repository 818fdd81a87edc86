#pragma once

#include "io/sink.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace iotest {

// What one write call does. Once the script runs out, every call takes all it is offered.
struct Outcome {
  enum class Kind { TakeSome, Fail, TakeAll };
  Kind kind = Kind::TakeAll;
  std::size_t count = 0; // TakeSome: at most this many bytes (0: nothing, and no error)
  int errnum = 0;        // Fail: the error number, nothing taken

  static Outcome take(std::size_t n) { return {Kind::TakeSome, n, 0}; }
  static Outcome fail(int errnum) { return {Kind::Fail, 0, errnum}; }
  static Outcome takeAll() { return {Kind::TakeAll, 0, 0}; }
};

// A sink that follows a script of outcomes and records what the channel did with it.
class ScriptedSink final : public io::Sink {
public:
  explicit ScriptedSink(std::vector<Outcome> script = {}, bool terminal = false)
      : script_(script.begin(), script.end()), terminal_(terminal) {}

  io::WriteResult write(std::span<const char> bytes) noexcept override {
    offered_.emplace_back(bytes.data(), bytes.size());
    waitsBefore_.push_back(std::exchange(waitsSinceWrite_, 0));
    Outcome outcome;
    if (!script_.empty()) {
      outcome = script_.front();
      script_.pop_front();
    }
    std::size_t n = bytes.size();
    switch (outcome.kind) {
    case Outcome::Kind::Fail:
      taken_.emplace_back();
      return {0, outcome.errnum};
    case Outcome::Kind::TakeSome:
      n = std::min(n, outcome.count);
      break;
    case Outcome::Kind::TakeAll:
      break;
    }
    accepted_.append(bytes.data(), n);
    taken_.emplace_back(bytes.data(), n);
    return {n, 0};
  }

  void awaitWritable() noexcept override {
    ++waits_;
    ++waitsSinceWrite_;
  }

  bool isTerminal() const noexcept override { return terminal_; }

  // Every byte taken, in order.
  const std::string& accepted() const noexcept { return accepted_; }
  std::size_t writeCalls() const noexcept { return offered_.size(); }
  std::size_t waitCalls() const noexcept { return waits_; }
  // Per write call: the bytes offered, the bytes taken, and the waits made since the call before.
  const std::vector<std::string>& offered() const noexcept { return offered_; }
  const std::vector<std::string>& taken() const noexcept { return taken_; }
  const std::vector<std::size_t>& waitsBefore() const noexcept { return waitsBefore_; }

private:
  std::deque<Outcome> script_;
  bool terminal_;
  std::string accepted_;
  std::vector<std::string> offered_;
  std::vector<std::string> taken_;
  std::vector<std::size_t> waitsBefore_;
  std::size_t waits_ = 0;
  std::size_t waitsSinceWrite_ = 0;
};

} // namespace iotest
