// The parsed definition: what the generators read of a `struct`, `enum` or
// `union`. Names and types refer to the input's own tokens, so that the
// output can copy them with their spans; the input must outlive the model.
#pragma once

#include <cstdint>

#include "base/vocabulary.h"
#include "tokens/token.h"

namespace quillon {

// Consecutive whole token trees of the input, possibly none.
using TokenRange = Span<const Token>;

// A type as written: one or more consecutive token trees of the input.
using TypeTokens = TokenRange;

enum class LintLevel : std::uint8_t { Allow, Warn, Deny, Forbid, Expect };

// One lint of a lint-level attribute: `#[allow(unused_parens, clippy::x)]`
// sets two.
struct LintSetting {
  LintLevel level;
  // Its path, `unused_parens` or `clippy :: x`: the tokens from its first
  // to its last, which a macro fragment may cut across, so it is compared,
  // never copied.
  TokenRange lint;
};

// What the output depends on among the attributes of a definition, a variant
// or a field. The others (docs, `repr`, ...) are skipped; the compiler has
// applied `cfg` and `cfg_attr` before the derive sees the definition.
struct Attributes {
  Vector<LintSetting> lints;
  bool deprecated = false;  // `#[deprecated]`, in any of its forms
  // A `#[derive]` lists `Copy` (or `core::marker::Copy`, `std::marker::Copy`):
  // the type then has no `Drop` impl. The compiler hands the derive only the
  // `#[derive]` attributes after the one that names it, so a `Copy` beside
  // `Enum` in the same list goes unseen.
  bool derives_copy = false;
};

struct Field {
  // How `self.«member»` reaches the field: its identifier in the input, or
  // its position as an unsuffixed integer literal.
  Token member;
  std::uint32_t position;  // its place among the fields, from 0
  TypeTokens type;
  Attributes attributes;

  bool is_named() const { return member.is_ident(); }
  // How a match pattern binds the field: its name, or `p«position»`.
  Token binding() const {
    return is_named() ? member : Token::numbered_ident("p", position);
  }
};

// `{ a: A, .. }`, `(A, ..)` or nothing: the fields of a struct or variant.
// `S {}` and `S()` are named and unnamed with no fields, not unit.
enum class FieldsStyle : std::uint8_t { Named, Unnamed, Unit };

struct Fields {
  FieldsStyle style = FieldsStyle::Unit;
  Vector<Field> list;

  // Of the constructor and the pattern: braces for named fields.
  Delimiter delimiter() const {
    return style == FieldsStyle::Named ? Delimiter::Brace : Delimiter::Parenthesis;
  }
};

struct Variant {
  Token name;
  Attributes attributes;
  Fields fields;
  bool has_discriminant = false;  // `= «expression»` after it
};

struct StructData {
  Fields fields;
};

struct EnumData {
  Vector<Variant> variants;
};

// A union, which the derive refuses: the parser reads its attributes and its
// name, and nothing after them.
struct UnionData {};

using Data = OneOf<StructData, EnumData, UnionData>;

enum class GenericKind : std::uint8_t { Lifetime, Type, Const };

// One parameter of the definition's generics; its attributes are dropped.
struct GenericParam {
  GenericKind kind;
  TokenRange name;           // `T`, `N`, or a lifetime's two tokens `'a`
  TokenRange bounds;         // after `:`; a const parameter's type; may be empty
  TokenRange default_value;  // after `=`; empty without one
};

struct Generics {
  Vector<GenericParam> params;
  TokenRange where_predicates;  // between `where` and the body, `,` kept

  // Without parameters, a where clause can only bound concrete types, which
  // the definition itself already proves: such a definition is plain.
  bool empty() const { return params.empty(); }
};

// The visibility is checked by the parser and dropped: nothing downstream
// reads it.
struct Definition {
  Token name;
  Attributes attributes;
  Generics generics;
  Data data;
  // `#[quillon(crate = "«path»")]`: the path the output names the runtime
  // crate by, as the tokens the string spells, which carry its span and
  // whose texts point into it. Empty without the attribute: `::quillon`.
  Vector<Token> runtime_path;
};

}  // namespace quillon
