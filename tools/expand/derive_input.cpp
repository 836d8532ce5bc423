#include "derive_input.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "cfg_attributes.h"

namespace quillon::expand {
namespace {

bool is_lone(const Token& token, char ch) {
  return token.is_punct(ch) && token.spacing() == Spacing::Alone;
}

bool joins_previous(const Token* before) {
  return before != nullptr && before->is_punct() && before->spacing() == Spacing::Joint;
}

// Builds the derive's input from the definition's tokens, dropping the
// fields and variants that a `cfg` removes.
class InputBuilder {
 public:
  InputBuilder(std::span<const Token> tokens, const Configuration& configuration)
      : tokens_(tokens), configuration_(configuration) {}

  std::optional<CfgProblem>& problem() { return problem_; }
  std::vector<Token> take() { return std::move(out_); }

  void attribute(const Attribute& attribute) {
    out_.push_back(*attribute.pound);
    out_.push_back(Token::group(Delimiter::Bracket,
                                static_cast<std::uint32_t>(attribute.content.size()),
                                attribute.pound->span()));
    out_.insert(out_.end(), attribute.content.begin(), attribute.content.end());
  }

  // From the end of the definition's attributes to its end. The first `<`
  // opens its generic parameters. Its body is the first brace group outside
  // angle brackets, or the parentheses of a tuple struct before any where
  // clause (`where F: Fn(u8)` holds others).
  void definition(std::size_t begin, std::size_t end, bool is_enum) {
    int angles = 0;
    bool generics_done = false;
    bool body_done = false;
    bool in_where = false;
    const Token* before = nullptr;  // the previous sibling
    for (std::size_t i = begin; i < end; i += tokens_[i].tree_size()) {
      const Token& token = tokens_[i];
      if (token.is_punct('<') && angles == 0 && !generics_done) {
        generics_done = true;
        const std::size_t close = closing_angle(i, end);
        copy(i, i + 1);
        entries(i + 1, close, Entries::GenericParameters);
        copy(close, std::min(close + 1, end));
        i = std::min(close, end - 1);
        before = &tokens_[i];
        continue;
      }
      if (token.is_punct('<')) ++angles;
      if (token.is_punct('>') && angles > 0 && !joins_previous(before)) --angles;
      if (angles == 0 && token.is_ident("where")) in_where = true;
      const bool body =
          angles == 0 &&
          (token.is_group(Delimiter::Brace) ||
           (!is_enum && !in_where && token.is_group(Delimiter::Parenthesis)));
      if (body && !body_done) {
        body_done = true;
        group(i, is_enum ? Entries::Variants : Entries::Fields);
      } else {
        copy(i, i + token.tree_size());
      }
      before = &token;
    }
  }

 private:
  void copy(std::size_t begin, std::size_t end) {
    out_.insert(out_.end(), tokens_.begin() + static_cast<std::ptrdiff_t>(begin),
                tokens_.begin() + static_cast<std::ptrdiff_t>(end));
  }

  enum class Entries { Fields, Variants, GenericParameters };

  // The group at `at`, its variants or fields configured.
  void group(std::size_t at, Entries kind) {
    const std::size_t opened = out_.size();
    out_.push_back(tokens_[at]);
    entries(at + 1, at + tokens_[at].tree_size(), kind);
    out_[opened] = Token::group(tokens_[at].delimiter(),
                                static_cast<std::uint32_t>(out_.size() - opened - 1),
                                tokens_[at].span());
  }

  // The entries between `begin` and `end`, each kept or dropped as its
  // attributes say.
  void entries(std::size_t begin, std::size_t end, Entries kind) {
    for (std::size_t i = begin; i < end && !problem_;) {
      const std::size_t entry_end = separator(i, end, kind != Entries::GenericParameters);
      std::size_t attributes_end = i;
      while (attributes_end + 1 < entry_end && tokens_[attributes_end].is_punct('#') &&
             tokens_[attributes_end + 1].is_group(Delimiter::Bracket)) {
        attributes_end += 1 + tokens_[attributes_end + 1].tree_size();
      }
      auto configured =
          configure_attributes(tokens_.subspan(i, attributes_end - i), configuration_);
      if (auto* problem = std::get_if<CfgProblem>(&configured)) {
        problem_ = std::move(*problem);
        return;
      }
      const auto& kept = std::get<ConfiguredAttributes>(configured);
      const std::size_t next = std::min(entry_end + 1, end);
      if (kept.enabled) {
        for (const Attribute& attribute : kept.attributes) this->attribute(attribute);
        if (kind == Entries::Variants) {
          variant(attributes_end, entry_end);
        } else {
          copy(attributes_end, entry_end);
        }
        copy(entry_end, next);  // the `,`
      }
      i = next;
    }
  }

  // The `>` that closes the `<` at `open`, or `end`.
  std::size_t closing_angle(std::size_t open, std::size_t end) const {
    int angles = 0;
    const Token* before = nullptr;  // the previous sibling
    for (std::size_t i = open; i < end; i += tokens_[i].tree_size()) {
      if (tokens_[i].is_punct('<')) ++angles;
      if (tokens_[i].is_punct('>') && !joins_previous(before) && --angles == 0) return i;
      before = &tokens_[i];
    }
    return end;
  }

  // A variant past its attributes: its fields, if any, are the group right
  // after its name.
  void variant(std::size_t begin, std::size_t end) {
    const Token* before = nullptr;  // the previous sibling
    for (std::size_t i = begin; i < end; i += tokens_[i].tree_size()) {
      const Token& token = tokens_[i];
      if (is_lone(token, '=')) {
        copy(i, end);  // the discriminant
        return;
      }
      if ((token.is_group(Delimiter::Brace) || token.is_group(Delimiter::Parenthesis)) &&
          before != nullptr && before->is_ident() && !before->is_ident("pub")) {
        group(i, Entries::Fields);
      } else {
        copy(i, i + token.tree_size());
      }
      before = &token;
    }
  }

  // The `,` that ends the entry starting at `begin`, or `end`. Commas
  // inside angle brackets do not: in a type every `<` opens one
  // (`HashMap<K, V>`); in a discriminant or default value, after a lone `=`
  // when `expressions`, only a turbofish's (`f::<A, B>()`), as there `<` is
  // otherwise a comparison.
  std::size_t separator(std::size_t begin, std::size_t end, bool expressions) const {
    int angles = 0;
    bool in_expression = false;
    const Token* before = nullptr;  // the previous sibling
    const Token* two_before = nullptr;
    for (std::size_t i = begin; i < end; i += tokens_[i].tree_size()) {
      const Token& token = tokens_[i];
      if (angles == 0 && token.is_punct(',')) return i;
      if (expressions && angles == 0 && is_lone(token, '=') && !joins_previous(before)) {
        in_expression = true;
      } else if (token.is_punct('<')) {
        const bool turbofish = before != nullptr && before->is_punct(':') &&
                               two_before != nullptr && two_before->is_punct(':');
        if (!in_expression || angles > 0 || turbofish) ++angles;
      } else if (token.is_punct('>') && angles > 0 && !joins_previous(before)) {
        --angles;
      }
      two_before = std::exchange(before, &token);
    }
    return end;
  }

  std::span<const Token> tokens_;
  const Configuration& configuration_;
  std::vector<Token> out_;
  std::optional<CfgProblem> problem_;
};

}  // namespace

std::variant<bool, CfgProblem> EnclosingItems::exist(std::size_t innermost) {
  // The undecided entries from `innermost` outwards, then decided from the
  // outside in: no recursion, however deep the nesting.
  std::vector<std::size_t> undecided;
  for (std::size_t at = innermost; at != kNoEnclosing && !decided_[at];
       at = enclosing_[at].outer) {
    undecided.push_back(at);
  }
  for (auto at = undecided.rbegin(); at != undecided.rend(); ++at) {
    const EnclosingAttributes& entry = enclosing_[*at];
    std::variant<bool, CfgProblem> outer = true;
    if (entry.outer != kNoEnclosing) outer = *decided_[entry.outer];
    if (std::holds_alternative<bool>(outer) && std::get<bool>(outer)) {
      const TokenRange range = entry.attributes;
      auto own = configure_attributes(
          tokens_.subspan(range.begin, range.end - range.begin), configuration_);
      if (auto* problem = std::get_if<CfgProblem>(&own)) {
        outer = std::move(*problem);
      } else {
        outer = std::get<ConfiguredAttributes>(own).enabled;
      }
    }
    decided_[*at] = std::move(outer);
  }
  if (innermost == kNoEnclosing) return true;
  return *decided_[innermost];
}

std::variant<DeriveInput, CfgProblem> derive_input(std::span<const Token> tokens,
                                                   const FoundDefinition& definition,
                                                   const Configuration& configuration,
                                                   EnclosingItems& around,
                                                   bool even_underived) {
  std::size_t attributes_end = definition.begin;
  while (attributes_end < definition.keyword_at && tokens[attributes_end].is_punct('#')) {
    attributes_end += 1 + tokens[attributes_end + 1].tree_size();
  }
  const std::span<const Token> own_run =
      tokens.subspan(definition.begin, attributes_end - definition.begin);
  // Nothing of a definition that is not derived needs deciding.
  if (!even_underived && !may_derive_enum(own_run)) return DeriveInput{true, nullptr, {}};
  auto exists = around.exist(definition.enclosing);
  if (auto* problem = std::get_if<CfgProblem>(&exists)) return std::move(*problem);
  if (!std::get<bool>(exists)) return DeriveInput{false, {}, {}};
  auto own = configure_attributes(own_run, configuration);
  if (auto* problem = std::get_if<CfgProblem>(&own)) return std::move(*problem);
  const auto& attributes = std::get<ConfiguredAttributes>(own);
  if (!attributes.enabled) return DeriveInput{false, {}, {}};

  DeriveInput input;
  // The compiler removes the derive attributes up to the one it runs, and
  // the item's own `cfg`s once they hold.
  std::size_t derive_at = attributes.attributes.size();
  for (std::size_t i = 0; i < attributes.attributes.size() && !input.derive; ++i) {
    input.derive = enum_derive_path(attributes.attributes[i].content);
    if (input.derive) derive_at = i;
  }
  InputBuilder builder(tokens, configuration);
  for (std::size_t i = 0; i < attributes.attributes.size(); ++i) {
    const Attribute& attribute = attributes.attributes[i];
    const bool is_derive =
        !attribute.content.empty() && attribute.content[0].is_ident("derive");
    if (attribute.is_cfg() || (is_derive && i <= derive_at && input.derive)) continue;
    builder.attribute(attribute);
  }
  builder.definition(attributes_end, definition.end, definition.keyword == "enum");
  if (builder.problem()) return std::move(*builder.problem());
  input.tokens = builder.take();
  return input;
}

}  // namespace quillon::expand
