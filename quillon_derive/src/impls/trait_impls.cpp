#include "impls/trait_impls.h"

namespace quillon {

namespace {

// `#[automatically_derived]` and the lints `type` needs allowed; the
// numbering's arithmetic may need `clippy::modulo_one` (`with_numbering`).
void automatically_derived(TokenStream& s, const DerivedType& type, bool with_numbering) {
  s.code("#[automatically_derived]");
  append_lint_allowances(s, type.allowed_lints, with_numbering);
}

// `impl<«params»> «runtime»«trait» for «name»<«args»> where ...`, `trait`
// the rest of the trait's path (`::Enum`).
void impl_header(TokenStream& out, const DerivedType& type, StringView trait) {
  out.ident("impl");
  append_impl_params(out, type.generics);
  out.append(type.runtime).code(trait);
  out.ident("for").append(type.name);
  append_type_args(out, type.generics);
  append_where_clause(out, type);
}

// `let _ = <Self as «runtime»::Enum> ::LENGTH;`: a method whose arithmetic
// does not go through `LENGTH` names it, so that an instantiation with more
// values than `usize` holds stops the compiler wherever it is numbered,
// rather than wrap in a build without overflow checks. A plain type's array
// impl evaluates `LENGTH` already.
void evaluate_length(TokenStream& body, const DerivedType& type) {
  body.code("let _ = <Self as").append(type.runtime).code("::Enum> ::LENGTH;");
}

void enum_impl(TokenStream& out, const DerivedType& type, bool with_numbering,
               const TokenStream& length, StringView from_usize_inline,
               TokenFill fill_from_usize, TokenFill fill_into_usize) {
  const bool names_length = with_numbering && !type.generics.empty();
  automatically_derived(out, type, with_numbering);
  impl_header(out, type, "::Enum");
  const std::size_t body = out.open_group(Delimiter::Brace);
  out.code("const LENGTH:").append(type.runtime).code("::usize =").append(length);
  out.punct(';').code(from_usize_inline).code("fn from_usize");
  const std::size_t parameters = out.open_group(Delimiter::Parenthesis);
  out.code("value:").append(type.runtime).code("::usize");
  out.close_group(parameters);
  out.code("-> Self");
  out.group(Delimiter::Brace, [&](TokenStream& from) {
    if (names_length) evaluate_length(from, type);
    fill_from_usize(from);
  });
  out.code("#[inline] fn into_usize(self) ->").append(type.runtime).code("::usize");
  out.group(Delimiter::Brace, [&](TokenStream& into) {
    if (names_length) evaluate_length(into, type);
    fill_into_usize(into);
  });
  out.close_group(body);
}

// Nothing for a generic type: stable Rust cannot size an array by a generic
// parameter's constant.
void array_impl(TokenStream& out, const DerivedType& type, const TokenStream& length) {
  if (!type.generics.empty()) return;
  const Token& element = type.array_element;
  automatically_derived(out, type, false);
  out.code("impl<").append(element).punct('>').append(type.runtime);
  out.code("::EnumArray<").append(element);
  out.code("> for").append(type.name);
  const std::size_t body = out.open_group(Delimiter::Brace);
  const std::size_t array = out.code("type Array =").open_group(Delimiter::Bracket);
  out.append(element).punct(';').append(length);
  out.close_group(array);
  out.punct(';');
  out.close_group(body);
}

// A generic type's set takes the widest storage, as its length cannot
// choose a type on stable Rust. A plain type needs no impl: its array
// impl's `[(); LENGTH]` chooses its set's storage through the runtime's
// impl of `SetKey` for every type with an array, without a third impl to
// check per definition.
void set_key_impl(TokenStream& out, const DerivedType& type) {
  if (type.generics.empty()) return;
  automatically_derived(out, type, false);
  impl_header(out, type, "::SetKey");
  const std::size_t body = out.open_group(Delimiter::Brace);
  const std::size_t bits = out.code("type Bits =").open_group(Delimiter::Bracket);
  out.append(type.runtime).code("::u64; 4");
  out.close_group(bits);
  out.punct(';');
  out.close_group(body);
}

}  // namespace

TokenStream trait_impls(const DerivedType& type, const TokenStream& length,
                        TokenFill fill_from_usize, TokenFill fill_into_usize) {
  TokenStream out;
  out.reserve(2 * length.size() + 64);
  // Only the first impl holds the numbering's arithmetic.
  enum_impl(out, type, true, length, "#[inline]", fill_from_usize, fill_into_usize);
  array_impl(out, type, length);
  set_key_impl(out, type);
  return out;
}

TokenStream linear_trait_impls(const DerivedType& type, const TokenStream& starts,
                               const TokenStream& places, const TokenStream& length,
                               FromUsizeInlining inlining, TokenFill fill_from_usize,
                               TokenFill fill_into_usize) {
  TokenStream out;
  out.reserve(starts.size() + 96);
  if (!starts.empty()) {
    automatically_derived(out, type, false);
    impl_header(out, type, "::__linear::Starts");
    const std::size_t body = out.open_group(Delimiter::Brace);
    out.code("const STARTS:").append(type.runtime).code("::__linear::Indices =");
    out.append(starts).punct(';');
    if (!places.empty()) {
      out.code("const PLACES:").append(type.runtime).code("::__linear::Places =");
      out.append(places).punct(';');
    }
    out.close_group(body);
  }
  enum_impl(out, type, false, length,
            inlining == FromUsizeInlining::Always ? "#[inline(always)]" : "#[inline]",
            fill_from_usize, fill_into_usize);
  TokenStream array_length;
  array_length.punct('<').append(type.name).ident("as").append(type.runtime);
  array_length.code("::Enum> ::LENGTH");
  array_impl(out, type, array_length);
  set_key_impl(out, type);
  return out;
}

}  // namespace quillon
