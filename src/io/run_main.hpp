#pragma once

#include <string_view>

namespace io {

using MainSequence = void (*)();

// The part of argv[0] after its last '/'; empty when there is no argv[0].
std::string_view programName(const char* argv0) noexcept;

// hFlush of stdout, then of stderr, each on its own: failures are discarded.
void flushStdHandles() noexcept;

// Makes the start-up settings, performs `mainSequence` once, and ends the process:
// status 0 after a complete run or a broken pipe on stdout, otherwise one line on
// descriptor 2 and status 1.
[[noreturn]] void runMain(int argc, char** argv, MainSequence mainSequence) noexcept;

} // namespace io
