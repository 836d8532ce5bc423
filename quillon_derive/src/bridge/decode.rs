//! The core's output records as the compiler's tokens.
//!
//! This runs once per output token at the user's optimisation, which is
//! none in a debug build: it is a plain loop that calls the compiler's API
//! directly, with no `Result` or closure per token.

use super::ffi::{self, QuillonToken};
use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::str::FromStr;

/// A group being rebuilt: where its trees start in the shared list, where
/// its records end, and what it becomes when they do.
struct OpenGroup {
    first_tree: usize,
    end: usize,
    delimiter: Delimiter,
    span: Option<Span>,
}

/// Rebuilds the stream the records describe. Span handles index `spans`
/// (0 being the call site). Malformed records end the expansion with an
/// internal error, never with a wrong stream.
pub fn decode(records: &[QuillonToken], text: &[u8], spans: &[Span]) -> TokenStream {
    let text = match std::str::from_utf8(text) {
        Ok(text) => text,
        Err(_) => malformed(0, "the output text is not UTF-8"),
    };
    // The trees of every open group, innermost last.
    let mut trees: Vec<TokenTree> = Vec::new();
    let mut open: Vec<OpenGroup> = Vec::new();
    let mut index = 0;
    while index < records.len() {
        while let Some(group) = open.last() {
            if group.end != index {
                break;
            }
            close(&mut open, &mut trees);
        }
        let record = &records[index];
        let span = span_of(record, index, spans);
        let tree = match record.kind {
            ffi::GROUP => {
                let end = index + 1 + record.group_size as usize;
                let limit = match open.last() {
                    Some(group) => group.end,
                    None => records.len(),
                };
                if end > limit {
                    malformed(index, "a group runs past its enclosing group");
                }
                open.push(OpenGroup {
                    first_tree: trees.len(),
                    end,
                    delimiter: delimiter(record, index),
                    span,
                });
                index += 1;
                continue;
            }
            ffi::IDENT => TokenTree::Ident(ident(record_text(record, index, text), span)),
            ffi::LITERAL => {
                TokenTree::Literal(literal(record_text(record, index, text), index, span))
            }
            ffi::PUNCT => TokenTree::Punct(punct(record, index, span)),
            _ => malformed(index, "unknown token kind"),
        };
        trees.push(tree);
        index += 1;
    }
    while !open.is_empty() {
        close(&mut open, &mut trees);
    }
    trees.into_iter().collect()
}

/// Ends the expansion on records the core should never produce.
#[cold]
fn malformed(index: usize, problem: &str) -> ! {
    panic!("internal error in #[derive(Enum)]: malformed output: record {index}: {problem}")
}

/// Closes the innermost open group, whose trees are the last ones (the
/// callers see that there is one).
fn close(open: &mut Vec<OpenGroup>, trees: &mut Vec<TokenTree>) {
    if let Some(finished) = open.pop() {
        let content: TokenStream = trees.split_off(finished.first_tree).into_iter().collect();
        let mut group = Group::new(finished.delimiter, content);
        if let Some(span) = finished.span {
            group.set_span(span);
        }
        trees.push(TokenTree::Group(group));
    }
}

/// The record's span: `None` for the call site, which every new token
/// already has, so that it need not be set again.
fn span_of(record: &QuillonToken, index: usize, spans: &[Span]) -> Option<Span> {
    match record.span as usize {
        0 => None,
        handle if handle < spans.len() => Some(spans[handle]),
        _ => malformed(index, "unknown span handle"),
    }
}

fn delimiter(record: &QuillonToken, index: usize) -> Delimiter {
    match record.detail {
        ffi::PARENTHESIS => Delimiter::Parenthesis,
        ffi::BRACE => Delimiter::Brace,
        ffi::BRACKET => Delimiter::Bracket,
        ffi::NONE => Delimiter::None,
        _ => malformed(index, "unknown delimiter"),
    }
}

fn record_text<'a>(record: &QuillonToken, index: usize, text: &'a str) -> &'a str {
    let start = record.text_offset as usize;
    let end = start + record.text_length as usize;
    match text.get(start..end) {
        Some(text) => text,
        None => malformed(index, "text range outside the text buffer"),
    }
}

fn ident(text: &str, span: Option<Span>) -> Ident {
    let span = match span {
        Some(span) => span,
        None => Span::call_site(),
    };
    // Byte tests rather than `strip_prefix`: the bridge runs unoptimised in
    // a debug build, where each of its calls is paid per identifier.
    let bytes = text.as_bytes();
    if bytes.len() >= 2 && bytes[0] == b'r' && bytes[1] == b'#' {
        Ident::new_raw(&text[2..], span)
    } else {
        Ident::new(text, span)
    }
}

fn literal(text: &str, index: usize, span: Option<Span>) -> Literal {
    let mut literal = match integer_literal(text) {
        Some(literal) => literal,
        None => match Literal::from_str(text) {
            Ok(literal) => literal,
            Err(_) => malformed(index, "not a literal"),
        },
    };
    if let Some(span) = span {
        literal.set_span(span);
    }
    literal
}

/// The literals the generators make most, `12usize` and `3`, built without
/// the compiler's lexer. Anything else (leading zeros, or more than nine
/// digits, which could overflow a 32-bit `usize`) returns None.
fn integer_literal(text: &str) -> Option<Literal> {
    let mut digits = text.as_bytes();
    let suffixed = digits.ends_with(b"usize");
    if suffixed {
        digits = &digits[..digits.len() - 5];
    }
    if digits.is_empty() || digits.len() > 9 || (digits.len() > 1 && digits[0] == b'0') {
        return None;
    }
    let mut number: usize = 0;
    for &digit in digits {
        if !digit.is_ascii_digit() {
            return None;
        }
        number = number * 10 + (digit - b'0') as usize;
    }
    Some(if suffixed {
        Literal::usize_suffixed(number)
    } else {
        Literal::usize_unsuffixed(number)
    })
}

fn punct(record: &QuillonToken, index: usize, span: Option<Span>) -> Punct {
    match record.punct {
        b'=' | b'<' | b'>' | b'!' | b'~' | b'+' | b'-' | b'*' | b'/' | b'%' | b'^' | b'&'
        | b'|' | b'@' | b'.' | b',' | b';' | b':' | b'#' | b'$' | b'?' | b'\'' => {}
        _ => malformed(index, "not a punctuation character"),
    }
    let spacing = match record.detail {
        ffi::ALONE => Spacing::Alone,
        ffi::JOINT => Spacing::Joint,
        _ => malformed(index, "unknown punctuation spacing"),
    };
    let mut punct = Punct::new(record.punct as char, spacing);
    if let Some(span) = span {
        punct.set_span(span);
    }
    punct
}
