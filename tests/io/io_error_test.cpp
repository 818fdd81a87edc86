/*
 * Checks how a failed write's error number becomes a kind, a structured error and a printed
 * message. The table tests pin each step alone: number to kind, kind to text, and four fields to
 * one line. The last test runs the steps together, building an error from a channel and a number
 * and then describing it. The numbers are Linux values and the system texts come from the C
 * library, so the expectations depend on both.
 */
#include "io/handle.hpp"
#include "io/io_error.hpp"
#include "scripted_sink.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using io::IOErrorType;

TEST(IOError, EveryWriteErrorNumberHasItsKindAndKindText) {
  struct Row {
    int errnum;
    IOErrorType kind;
    std::string_view text;
  };
  // The numbers a write to a descriptor can fail with on Linux.
  const Row rows[] = {
      {1, IOErrorType::PermissionDenied, "permission denied"},    // EPERM
      {5, IOErrorType::HardwareFault, "hardware fault"},          // EIO
      {9, IOErrorType::InvalidArgument, "invalid argument"},      // EBADF
      {22, IOErrorType::InvalidArgument, "invalid argument"},     // EINVAL
      {27, IOErrorType::PermissionDenied, "permission denied"},   // EFBIG
      {28, IOErrorType::ResourceExhausted, "resource exhausted"}, // ENOSPC
      {32, IOErrorType::ResourceVanished, "resource vanished"},   // EPIPE
      {89, IOErrorType::InvalidArgument, "invalid argument"},     // EDESTADDRREQ
      {104, IOErrorType::ResourceVanished, "resource vanished"},  // ECONNRESET
      {122, IOErrorType::PermissionDenied, "permission denied"},  // EDQUOT
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("errno " + std::to_string(row.errnum));
    EXPECT_EQ(io::kindForErrno(row.errnum), row.kind);
    // Takes the kind from the lookup rather than from the row, so a wrong mapping fails here as
    // well as above.
    EXPECT_EQ(io::kindText(io::kindForErrno(row.errnum)), row.text);
  }
}

TEST(IOError, AnUnlistedErrorNumberIsOtherErrorWithTextFailed) {
  // Zero and a negative number are included: the lookup must give the fallback kind for them too.
  for (const int errnum : {0, 2, 4, 11, 13, 23, 110, 133, 4095, -1}) {
    SCOPED_TRACE("errno " + std::to_string(errnum));
    EXPECT_EQ(io::kindForErrno(errnum), IOErrorType::OtherError);
  }
  EXPECT_EQ(io::kindText(IOErrorType::OtherError), "failed");
}

TEST(IOError, DescribeJoinsNameOperationKindAndDescriptionLeavingOutEmptyOnes) {
  struct Row {
    std::string_view streamName;
    std::string_view operation;
    IOErrorType kind;
    std::string description;
    std::string_view described;
  };
  // An empty operation disappears with its separator, and an empty description with its
  // parentheses. An empty stream name still leaves its separator, so the last row starts with ":
  // ".
  const Row rows[] = {
      {"<stdout>", "commitBuffer", IOErrorType::HardwareFault, "Input/output error",
       "<stdout>: commitBuffer: hardware fault (Input/output error)"},
      {"<stdout>", "", IOErrorType::HardwareFault, "Input/output error",
       "<stdout>: hardware fault (Input/output error)"},
      {"<stdout>", "hFlush", IOErrorType::ResourceExhausted, "",
       "<stdout>: hFlush: resource exhausted"},
      {"<stderr>", "", IOErrorType::OtherError, "", "<stderr>: failed"},
      {"", "hFlush", IOErrorType::ResourceVanished, "Broken pipe",
       ": hFlush: resource vanished (Broken pipe)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.described);
    // A fresh error for each row keeps a field from carrying over; the channel and number stay
    // unset because the message must follow from these four fields.
    io::IOError error;
    error.streamName = row.streamName;
    error.operation = row.operation;
    error.kind = row.kind;
    error.description = row.description;
    EXPECT_EQ(io::describe(error), row.described);
  }
}

TEST(IOError, FromErrnoFillsEveryFieldFromTheChannelAndTheNumber) {
  iotest::ScriptedSink sink;
  char buffer[16];
  // Declared after the sink and the buffer, so it is destroyed before them.
  const io::Handle channel{sink, "<stdout>", io::BufferMode::BlockBuffering, buffer};
  struct Row {
    std::string_view operation;
    int errnum;
    IOErrorType kind;
  };
  const Row rows[] = {
      {"commitBuffer", 5, IOErrorType::HardwareFault},
      {"hFlush", 28, IOErrorType::ResourceExhausted},
      {"commitBuffer", 104, IOErrorType::ResourceVanished},
      {"hFlush", 2, IOErrorType::OtherError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string{row.operation} + ", errno " + std::to_string(row.errnum));
    const io::IOError error = io::ioErrorFromErrno(channel, row.operation, row.errnum);
    // Compares addresses: the error must point at this very handle, not at a copy.
    EXPECT_EQ(error.channel, &channel);
    EXPECT_EQ(error.kind, row.kind);
    EXPECT_EQ(error.operation, row.operation);
    EXPECT_EQ(error.description, std::strerror(row.errnum));
    // Keeps the comparison above from passing on two empty texts.
    EXPECT_FALSE(error.description.empty());
    EXPECT_EQ(error.errnum, row.errnum);
    EXPECT_EQ(error.streamName, "<stdout>");
    // Compares characters, since what() returns a C string and EXPECT_EQ would compare pointers.
    EXPECT_STREQ(error.what(), std::strerror(row.errnum));
  }
  // The texts of the default message locale.
  EXPECT_EQ(io::describe(io::ioErrorFromErrno(channel, "commitBuffer", 5)),
            "<stdout>: commitBuffer: hardware fault (Input/output error)");
  EXPECT_EQ(io::describe(io::ioErrorFromErrno(channel, "hFlush", 32)),
            "<stdout>: hFlush: resource vanished (Broken pipe)");
}

} // namespace
