/*
 * Checks how a parse error's message is framed: a fixed prefix, then `Error("...")` with quotes,
 * backslashes and control characters escaped.
 */
#include "entry/failure_message.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(FailureMessage, FramesMessagesAsAnUnwrappedParseError) {
  struct Case {
    StringView message;
    std::string_view framed;
  };
  const std::string prefix = "called `Result::unwrap()` on an `Err` value: ";
  const Case cases[] = {
      {"expected `;`", R"(Error("expected `;`"))"},
      {R"(say "hi")", R"(Error("say \"hi\""))"},
      {R"(a\b)", R"(Error("a\\b"))"},
      {"tab\tnew\nline\rnul", R"(Error("tab\tnew\nline\rnul"))"},
      {StringView("\x01\x1f\x7f", 3), R"(Error("\u{1}\u{1f}\u{7f}"))"},
      {"ünïcode stays", R"(Error("ünïcode stays"))"},
  };
  for (const Case& c : cases) {
    const ParseError error{String(c.message)};
    EXPECT_EQ(std::string(unwrap_failure_message(error)), prefix + std::string(c.framed));
  }
}

}  // namespace
}  // namespace quillon
