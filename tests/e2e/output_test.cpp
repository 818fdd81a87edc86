/*
 * Runs the whole program as a child process and checks a successful run from outside: the bytes on
 * stdout, an empty stderr, the exit code and, where traced, the sizes of the writes. Each suite
 * builds an Invocation from its parameter, skips if that cannot run here, then compares the Result
 * with allLines. The suites vary one thing each: the kind of stdout, the buffering it leads to,
 * and the arguments or environment.
 */
#include "process.hpp"

#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using e2e::Target;

const std::string allLines = e2e::firstLines(9);

using e2e::program;

class OutputOn : public testing::TestWithParam<Target> {};

TEST_P(OutputOn, WritesTheNineLinesAndNothingElse) {
  const e2e::Invocation call = program(GetParam());
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);
  EXPECT_EQ(r.out, allLines);
  // Pins the total apart from the helper that supplies the expected text: 3+10+3+16+3+3+12+3+5
  // bytes, newlines included.
  EXPECT_EQ(r.out.size(), 58u);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Stdout, OutputOn,
                         testing::Values(Target::Terminal, Target::Pipe, Target::Fifo, Target::File,
                                         Target::Socket),
                         [](const auto& test) { return std::string(e2e::targetName(test.param)); });

// A terminal gets each line as its step ends; anything else gets the whole output in one write
// when the run ends.
struct WritePattern {
  Target out;
  std::vector<std::size_t> sizes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type.
void PrintTo(const WritePattern& p, std::ostream* os) {
  *os << e2e::targetName(p.out);
}

class WritesOn : public testing::TestWithParam<WritePattern> {};

TEST_P(WritesOn, ComeInTheSizesOfItsBuffering) {
  e2e::Invocation call = program(GetParam().out);
  // Options with no fault set: the run is traced just to fill r.writes, which the checks below
  // read.
  call.strace = e2e::StraceOptions{};
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);
  EXPECT_EQ(r.out, allLines);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exitCode, 0);
  // Compared in order, so a line split in two or merged with its neighbour fails even when the
  // text is right.
  EXPECT_EQ(e2e::requestedSizes(r.writes), GetParam().sizes);
  for (const e2e::WriteCall& w : r.writes) {
    EXPECT_EQ(w.result, static_cast<long>(w.requested)) << "every write takes all it is given";
  }
}

// On the terminal, 3 is "18" and its newline; 12 is the nine letters of step 7, two quotes and a
// newline.
INSTANTIATE_TEST_SUITE_P(
    Stdout, WritesOn,
    testing::Values(WritePattern{Target::Terminal, {3, 10, 3, 16, 3, 3, 12, 3, 5}},
                    WritePattern{Target::Pipe, {58}}, WritePattern{Target::File, {58}},
                    WritePattern{Target::Socket, {58}}),
    [](const auto& test) { return std::string(e2e::targetName(test.param.out)); });

// Nothing from the surroundings changes the output: not the arguments, not the locale.
struct Surroundings {
  std::string name;
  // nullopt leaves the invocation's default, while an empty vector means no arguments at all, not
  // even a program name.
  std::optional<std::vector<std::string>> argv;
  std::optional<std::vector<std::string>> env;
};

void PrintTo(const Surroundings& s, std::ostream* os) {
  *os << s.name;
}

class OutputWith : public testing::TestWithParam<Surroundings> {};

TEST_P(OutputWith, IsTheSame) {
  e2e::Invocation call = program(Target::Pipe);
  call.argv = GetParam().argv;
  call.env = GetParam().env;
  SKIP_IF_CANNOT_RUN(call);
  const e2e::Result r = e2e::run(call);
  EXPECT_EQ(r.out, allLines);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, OutputWith,
    testing::Values(
        Surroundings{"OptionLikeArguments", std::vector<std::string>{"ninesteps", "--help", "-v"},
                     std::nullopt},
        Surroundings{"DashAndText", std::vector<std::string>{"ninesteps", "-", "x y"},
                     std::nullopt},
        Surroundings{"NoArgvAtAll", std::vector<std::string>{}, std::nullopt},
        Surroundings{"EmptyEnvironment", std::nullopt, std::vector<std::string>{}},
        Surroundings{"CLocale", std::nullopt, std::vector<std::string>{"LC_ALL=C"}},
        Surroundings{"Utf8Locale", std::nullopt, std::vector<std::string>{"LC_ALL=C.UTF-8"}},
        Surroundings{"UnknownLocale", std::nullopt,
                     std::vector<std::string>{"LANG=xx_YY.NOSUCHCODESET"}}),
    [](const auto& test) { return test.param.name; });

} // namespace
