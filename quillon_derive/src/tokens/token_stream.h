// The token-stream builder the generators write their output with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/vocabulary.h"
#include "tokens/token.h"

namespace quillon {

class TokenStream;

// A borrowed function that appends to a stream: a lambda, or a function of
// the form `void(TokenStream&)`. `group` and the impl builders take it
// instead of a template parameter, so that they are compiled once; each
// lambda passed still costs its body and a small caller to compile, so the
// generators open their groups in place (`open_group`) and keep fills for
// the impls' method bodies. Lives only as long as the callable it refers
// to: pass it on, never keep it.
class TokenFill {
 public:
  TokenFill(void (&fill)(TokenStream&)) : function_(&fill), call_(&call_function) {}
  template <typename Fill>
  requires(!same_type<Plain<Fill>, TokenFill> &&
           requires(Fill & fill, TokenStream& stream) { fill(stream); })
      [[gnu::always_inline]] TokenFill(Fill&& fill)
      : object_(const_cast<void*>(static_cast<const void*>(&fill))),
        call_(&call_object<typename RemoveReference<Fill>::type>) {}

  void operator()(TokenStream& stream) const { call_(*this, stream); }

 private:
  static void call_function(const TokenFill& self, TokenStream& stream) {
    self.function_(stream);
  }
  template <typename Target>
  static void call_object(const TokenFill& self, TokenStream& stream) {
    (*static_cast<Target*>(self.object_))(stream);
  }

  union {
    void* object_;
    void (*function_)(TokenStream&);
  };
  void (*call_)(const TokenFill& self, TokenStream& stream);
};

class TokenStream {
 public:
  TokenStream() = default;

  Span<const Token> tokens() const { return tokens_; }
  bool empty() const { return tokens_.empty(); }
  std::size_t size() const { return tokens_.size(); }
  void reserve(std::size_t size) { tokens_.reserve(size); }

  // Appends fixed code made of identifiers, integer literals, punctuation and
  // groups, separated by whitespace where they would otherwise run together.
  // `::`, `->`, `=>` and `==` become a joined character followed by a lone
  // one; every other punctuation character stands alone. Brackets open and
  // close groups and must pair within `text`: a group around content that is
  // not fixed takes `open_group` and `close_group`.
  TokenStream& code(StringView text);
  // The same from a string literal (or any text ending in a '\0'), which a
  // call site passes as one pointer: the units compiled without
  // optimisation build a `StringView` in several moves at every call.
  TokenStream& code(const char* text);

  TokenStream& ident(StringView text);
  TokenStream& ident(const char* text);  // see `code(const char*)`
  TokenStream& numbered_ident(StringView prefix, std::uint32_t number);
  TokenStream& punct(char ch, Spacing spacing = Spacing::Alone);
  // A literal parsed from its source text, such as `"text"` or `0usize`.
  TokenStream& literal(StringView text);
  TokenStream& usize_literal(std::uint32_t number);
  TokenStream& unsuffixed_literal(std::uint32_t number);

  // Splices token trees in, keeping their spans.
  TokenStream& append(const Token& tree_entry);
  TokenStream& append(Span<const Token> trees);
  TokenStream& append(const TokenStream& other) { return append(other.tokens()); }

  // A group around a copy of `content`.
  TokenStream& group(Delimiter delimiter, const TokenStream& content);
  TokenStream& group(Delimiter delimiter, Span<const Token> content);
  // A group whose content `fill(*this)` appends in place.
  TokenStream& group(Delimiter delimiter, TokenFill fill);

  // A group whose content the caller appends next: appends the group's entry
  // and returns its index, which `close_group` takes once everything after
  // it belongs to the group. The generators build their groups so, rather
  // than through a fill, which costs a function to compile for each group.
  std::size_t open_group(Delimiter delimiter);
  void close_group(std::size_t entry);

 private:
  // The code from `at` to `end`, or to the '\0' that ends it when `end` is
  // null.
  void append_code(const char* at, const char* end);

  Vector<Token> tokens_;
};

}  // namespace quillon
