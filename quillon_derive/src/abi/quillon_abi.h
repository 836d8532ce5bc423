/* The C interface between the derive's Rust bridge and its C++ core.
 *
 * A token stream crosses it in both directions as one flat array of token
 * records in source order plus one text buffer. A group record is followed by
 * the records of its content; `group_size` says how many there are, so the
 * encoding is linear and needs no pointers. Strings are (offset, length)
 * pairs into the text buffer and carry no terminating NUL.
 *
 * Spans never cross: a record carries a span handle. Handle 0 is the call
 * site of the derive; any other handle names a span in a table that the
 * bridge keeps while it encodes the input (handle k is the k-th entry, the
 * call site being entry 0). Output records copied from the input carry the
 * input's handles; records the core makes carry 0, but for those made from
 * an input token, which carry its handle: the runtime path spelled from the
 * string of `#[quillon(crate = "...")]`, and the `compile_error!` about a
 * misused attribute, which spans the attribute's tokens.
 *
 * Ownership: the caller owns the input for the duration of the call. The
 * core owns every buffer of the result until `quillon_result_free` releases
 * them. No exception or unwinding ever leaves these functions. */
#ifndef QUILLON_ABI_H
#define QUILLON_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define QUILLON_NOEXCEPT noexcept
extern "C" {
#else
#define QUILLON_NOEXCEPT
#endif

enum {
  QUILLON_IDENT = 0,   /* text: the identifier, `r#` included for raw ones */
  QUILLON_PUNCT = 1,   /* detail: spacing; punct: the ASCII character */
  QUILLON_LITERAL = 2, /* text: the literal's source text */
  QUILLON_GROUP = 3    /* detail: delimiter; group_size: content records */
};

enum { QUILLON_ALONE = 0, QUILLON_JOINT = 1 };

enum {
  QUILLON_PARENTHESIS = 0,
  QUILLON_BRACE = 1,
  QUILLON_BRACKET = 2,
  QUILLON_NONE = 3 /* invisible delimiter */
};

/* 20 bytes: the last is padding. */
typedef struct QuillonToken {
  uint32_t text_offset;
  uint32_t text_length;
  uint32_t span;
  uint32_t group_size;
  uint8_t kind;
  uint8_t detail;
  uint8_t punct;
} QuillonToken;

typedef struct QuillonTokens {
  const QuillonToken* tokens;
  size_t token_count;
  const char* text;
  size_t text_length;
} QuillonTokens;

enum {
  QUILLON_OK = 0,            /* `output` holds the expansion, or for a misused
                                `#[quillon(...)]` a `compile_error!` there */
  QUILLON_FAILED = 1,        /* `message` says why the derive failed */
  QUILLON_INVALID_INPUT = 2, /* the input records are malformed */
  QUILLON_INTERNAL_ERROR = 3 /* out of memory or a bug; see `message` */
};

typedef struct QuillonResult {
  int status;
  QuillonTokens output; /* empty unless status is QUILLON_OK */
  const char* message;  /* UTF-8, empty when status is QUILLON_OK */
  size_t message_length;
  void* owner; /* the core's storage behind both; opaque */
} QuillonResult;

/* Runs the derive on one definition. Always fills `*result`, which the caller
 * must then pass to `quillon_result_free`. Thread-safe: calls share nothing. */
void quillon_derive(const QuillonTokens* input, QuillonResult* result) QUILLON_NOEXCEPT;

/* Releases the buffers of `*result` and empties it. Accepts an emptied or
 * already released result. */
void quillon_result_free(QuillonResult* result) QUILLON_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_ABI_H */
