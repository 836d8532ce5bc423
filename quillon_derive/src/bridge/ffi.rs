//! The records of `abi/quillon_abi.h`, mirrored field for field.

use std::os::raw::{c_char, c_int, c_void};

pub const IDENT: u8 = 0;
pub const PUNCT: u8 = 1;
pub const LITERAL: u8 = 2;
pub const GROUP: u8 = 3;

pub const ALONE: u8 = 0;
pub const JOINT: u8 = 1;

pub const PARENTHESIS: u8 = 0;
pub const BRACE: u8 = 1;
pub const BRACKET: u8 = 2;
pub const NONE: u8 = 3;

pub const OK: c_int = 0;
pub const FAILED: c_int = 1;
pub const INVALID_INPUT: c_int = 2;
pub const INTERNAL_ERROR: c_int = 3;

#[repr(C)]
pub struct QuillonToken {
    pub text_offset: u32,
    pub text_length: u32,
    pub span: u32,
    pub group_size: u32,
    pub kind: u8,
    pub detail: u8,
    pub punct: u8,
}

/// A record of zeros, which the encoder fills in: a constant rather than a
/// derived `Default`, whose calls the bridge would compile.
pub const BLANK: QuillonToken = QuillonToken {
    text_offset: 0,
    text_length: 0,
    span: 0,
    group_size: 0,
    kind: 0,
    detail: 0,
    punct: 0,
};

// The C side asserts the same size.
const _: () = assert!(std::mem::size_of::<QuillonToken>() == 20);

#[repr(C)]
pub struct QuillonTokens {
    pub tokens: *const QuillonToken,
    pub token_count: usize,
    pub text: *const c_char,
    pub text_length: usize,
}

#[repr(C)]
pub struct QuillonResult {
    pub status: c_int,
    pub output: QuillonTokens,
    pub message: *const c_char,
    pub message_length: usize,
    pub owner: *mut c_void,
}

extern "C" {
    pub fn quillon_derive(input: *const QuillonTokens, result: *mut QuillonResult);
    pub fn quillon_result_free(result: *mut QuillonResult);
}
