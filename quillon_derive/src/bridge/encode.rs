//! The compiler's input tokens as flat records for the core.

use super::ffi::{self, QuillonToken};
use proc_macro::{token_stream, Delimiter, Group, Spacing, Span, TokenStream, TokenTree};
use std::fmt::Write;

/// The records, their text, and the spans that the records' handles index.
/// Handle 0 is the call site; every input token gets its own handle.
pub struct Encoded {
    pub tokens: Vec<QuillonToken>,
    pub text: String,
    pub spans: Vec<Span>,
}

/// Flattens `input` in source order without recursion, so deep nesting
/// costs heap rather than stack.
pub fn encode(input: TokenStream) -> Encoded {
    let mut encoded = Encoded {
        tokens: Vec::new(),
        text: String::new(),
        spans: Vec::new(),
    };
    encoded.spans.push(Span::call_site());
    // The streams being walked, each with the index of its group's record.
    let mut open: Vec<(token_stream::IntoIter, Option<usize>)> = Vec::new();
    open.push((input.into_iter(), None));
    while let Some((trees, group_record)) = open.last_mut() {
        match trees.next() {
            Some(TokenTree::Group(group)) => {
                let record = encoded.push_group(&group);
                open.push((group.stream().into_iter(), Some(record)));
            }
            Some(tree) => encoded.push_leaf(&tree),
            None => {
                if let Some(record) = *group_record {
                    encoded.close_group(record);
                }
                open.pop();
            }
        }
    }
    encoded
}

impl Encoded {
    fn span_handle(&mut self, span: Span) -> u32 {
        let handle = to_u32(self.spans.len(), "more than 2^32 input tokens");
        self.spans.push(span);
        handle
    }

    fn push_group(&mut self, group: &Group) -> usize {
        let detail = match group.delimiter() {
            Delimiter::Parenthesis => ffi::PARENTHESIS,
            Delimiter::Brace => ffi::BRACE,
            Delimiter::Bracket => ffi::BRACKET,
            Delimiter::None => ffi::NONE,
        };
        let span = self.span_handle(group.span());
        self.tokens.push(QuillonToken {
            kind: ffi::GROUP,
            detail,
            span,
            ..ffi::BLANK
        });
        self.tokens.len() - 1
    }

    fn close_group(&mut self, record: usize) {
        let content = self.tokens.len() - record - 1;
        self.tokens[record].group_size = to_u32(content, "group of more than 2^32 tokens");
    }

    fn push_leaf(&mut self, tree: &TokenTree) {
        let span = self.span_handle(tree.span());
        let record = match tree {
            TokenTree::Ident(ident) => self.text_record(ffi::IDENT, ident),
            TokenTree::Literal(literal) => self.text_record(ffi::LITERAL, literal),
            TokenTree::Punct(punct) => QuillonToken {
                kind: ffi::PUNCT,
                detail: match punct.spacing() {
                    Spacing::Alone => ffi::ALONE,
                    Spacing::Joint => ffi::JOINT,
                },
                // The compiler's punctuation characters are all ASCII; the
                // core rejects anything else as 0.
                punct: ascii_or_zero(punct.as_char()),
                ..ffi::BLANK
            },
            TokenTree::Group(_) => unreachable!("groups are opened by `encode`"),
        };
        self.tokens.push(QuillonToken { span, ..record });
    }

    /// A record whose text is `token`'s source form; raw identifiers keep
    /// their `r#`.
    fn text_record(&mut self, kind: u8, token: &dyn std::fmt::Display) -> QuillonToken {
        let start = self.text.len();
        // Writing to a `String` cannot fail.
        let _ = write!(self.text, "{token}");
        let offset = to_u32(start, "input text over 4 GiB");
        let length = to_u32(self.text.len() - start, "input text over 4 GiB");
        QuillonToken {
            kind,
            text_offset: offset,
            text_length: length,
            ..ffi::BLANK
        }
    }
}

/// `character` as a byte if it is ASCII, else 0; a comparison rather than
/// `u8::try_from`, whose `Result` would be compiled into the bridge.
fn ascii_or_zero(character: char) -> u8 {
    let code = character as u32;
    if code < 0x80 {
        code as u8
    } else {
        0
    }
}

/// `value` as a record's `u32`, or a panic with `limit`: a comparison
/// rather than `u32::try_from`, whose `Result` would be compiled into the
/// bridge.
fn to_u32(value: usize, limit: &str) -> u32 {
    if value > u32::MAX as usize {
        panic!("{limit}");
    }
    value as u32
}
