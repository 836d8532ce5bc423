//! The way from the compiler's tokens to the C++ core and back.

mod decode;
mod encode;
mod ffi;

use proc_macro::TokenStream;
use std::ptr;

/// Runs the core on one definition. A definition the core rejects ends the
/// expansion with a panic whose message is the core's, which the compiler
/// reports as the derive's error.
pub fn expand(input: TokenStream) -> TokenStream {
    let encoded = encode::encode(input);
    let result = CoreResult::derive(&encoded);
    let context = match result.status() {
        ffi::OK => {
            let (records, text) = result.output();
            return decode::decode(records, text, &encoded.spans);
        }
        ffi::FAILED => "",
        ffi::INVALID_INPUT => "internal error in #[derive(Enum)]: the core rejected its input: ",
        _ => "internal error in #[derive(Enum)]: ",
    };
    panic!("{context}{}", result.message())
}

/// A result of the core, released when dropped.
struct CoreResult(ffi::QuillonResult);

impl CoreResult {
    fn derive(encoded: &encode::Encoded) -> CoreResult {
        let input = ffi::QuillonTokens {
            tokens: encoded.tokens.as_ptr(),
            token_count: encoded.tokens.len(),
            text: encoded.text.as_ptr().cast(),
            text_length: encoded.text.len(),
        };
        let mut result = CoreResult(ffi::QuillonResult {
            status: ffi::INTERNAL_ERROR,
            output: ffi::QuillonTokens {
                tokens: ptr::null(),
                token_count: 0,
                text: ptr::null(),
                text_length: 0,
            },
            message: ptr::null(),
            message_length: 0,
            owner: ptr::null_mut(),
        });
        // SAFETY: `input` points at `encoded`'s buffers with their lengths,
        // and they outlive the call; the core only reads them. `result.0` is
        // a valid record for the core to overwrite. The core catches every
        // exception, so nothing unwinds into Rust.
        unsafe { ffi::quillon_derive(&input, &mut result.0) };
        result
    }

    fn status(&self) -> std::os::raw::c_int {
        self.0.status
    }

    /// The records and the text of a successful expansion.
    fn output(&self) -> (&[ffi::QuillonToken], &[u8]) {
        let output = &self.0.output;
        // SAFETY: the core fills `output` with buffers of the given lengths
        // that it owns until `quillon_result_free`, which only `drop` calls.
        unsafe {
            (
                raw_slice(output.tokens, output.token_count),
                raw_slice(output.text.cast(), output.text_length),
            )
        }
    }

    fn message(&self) -> std::borrow::Cow<'_, str> {
        // SAFETY: as in `output`: the message is `message_length` bytes owned
        // by the result (or static) until the result is released.
        let bytes = unsafe { raw_slice(self.0.message.cast::<u8>(), self.0.message_length) };
        String::from_utf8_lossy(bytes)
    }
}

impl Drop for CoreResult {
    fn drop(&mut self) {
        // SAFETY: the record came from `quillon_derive` and is released once.
        unsafe { ffi::quillon_result_free(&mut self.0) };
    }
}

/// A slice of `length` elements at `data`; empty when `length` is 0, where
/// the core may pass a null pointer.
///
/// # Safety
/// When `length` is not 0, `data` must point at `length` initialised
/// elements that stay valid and unchanged for the returned lifetime.
unsafe fn raw_slice<'a, T>(data: *const T, length: usize) -> &'a [T] {
    if length == 0 || data.is_null() {
        &[]
    } else {
        // SAFETY: guaranteed by the caller.
        unsafe { std::slice::from_raw_parts(data, length) }
    }
}
