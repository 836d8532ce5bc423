// The exported C functions: decode, derive, encode, and never let an
// exception cross into the caller.
#include <new>

#include "abi/abi_codec.h"
#include "abi/quillon_abi.h"
#include "abi/runtime_check.h"
#include "base/vocabulary.h"
#include "entry/derive_quillon.h"
#include "entry/failure_message.h"

static_assert(sizeof(QuillonToken) == 20, "the Rust bridge mirrors this layout");

namespace quillon::abi {
namespace {

// Everything a result points into; `QuillonResult::owner` holds one.
struct ResultStorage {
  EncodedTokens output;
  String message;
};

constexpr StringView out_of_memory = "out of memory while deriving Enum";
constexpr StringView unknown_failure = "unknown C++ exception while deriving Enum";

// A result that owns nothing, for failures where storage may be unavailable.
void set_static(QuillonResult& result, int status, StringView message) noexcept {
  result = QuillonResult{};
  result.status = status;
  result.message = message.data();
  result.message_length = message.size();
}

// Hands `storage` over; `quillon_result_free` deletes it. Callers allocate it
// last, once nothing can throw, so no smart pointer is needed: `<memory>`
// brings in the iostreams under C++20 and would cost every build about 0.4 s.
void set_owned(QuillonResult& result, int status, ResultStorage* storage) noexcept {
  result = QuillonResult{};
  result.status = status;
  result.output = storage->output.view();
  result.message = storage->message.data();
  result.message_length = storage->message.size();
  result.owner = storage;
}

void set_message(QuillonResult& result, int status, String message) {
  set_owned(result, status, new ResultStorage{{}, quillon::move(message)});
}

void derive(const QuillonTokens& input, QuillonResult& result) {
  auto decoded = decode_tokens(input);
  if (auto* error = get_if<String>(&decoded)) {
    set_message(result, QUILLON_INVALID_INPUT, quillon::move(*error));
    return;
  }
  const auto& tokens = get<Vector<Token>>(decoded);
  auto derived = derive_quillon(tokens);
  if (auto* failure = get_if<DeriveFailure>(&derived)) {
    if (!failure->located) {
      set_message(result, QUILLON_FAILED, quillon::move(failure->message));
      return;
    }
    // A mistake in an attribute: a compile error at the user's tokens.
    const String literal = string_literal(failure->message);
    EncodedTokens output = encode_tokens(compile_error_at(*failure, literal).tokens());
    set_owned(result, QUILLON_OK, new ResultStorage{quillon::move(output), {}});
    return;
  }
  EncodedTokens output = encode_tokens(get<TokenStream>(derived).tokens());
  set_owned(result, QUILLON_OK, new ResultStorage{quillon::move(output), {}});
}

}  // namespace
}  // namespace quillon::abi

extern "C" void quillon_derive(const QuillonTokens* input,
                               QuillonResult* result) noexcept {
  using namespace quillon::abi;
  if (result == nullptr) return;
  if (input == nullptr) {
    set_static(*result, QUILLON_INVALID_INPUT, "no input");
    return;
  }
  try {
    derive(*input, *result);
  } catch (const std::bad_alloc&) {
    set_static(*result, QUILLON_INTERNAL_ERROR, out_of_memory);
  } catch (const quillon::InternalError& error) {
    try {
      set_message(*result, QUILLON_INTERNAL_ERROR,
                  quillon::String("internal error while deriving Enum: ") + error.what);
    } catch (...) {
      set_static(*result, QUILLON_INTERNAL_ERROR, out_of_memory);
    }
  } catch (...) {
    set_static(*result, QUILLON_INTERNAL_ERROR, unknown_failure);
  }
}

extern "C" void quillon_result_free(QuillonResult* result) noexcept {
  if (result == nullptr) return;
  delete static_cast<quillon::abi::ResultStorage*>(result->owner);
  *result = QuillonResult{};
}
