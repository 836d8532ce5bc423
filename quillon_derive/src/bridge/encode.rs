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
        let handle = u32::try_from(self.spans.len()).expect("more than 2^32 input tokens");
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
            ..QuillonToken::default()
        });
        self.tokens.len() - 1
    }

    fn close_group(&mut self, record: usize) {
        let content = self.tokens.len() - record - 1;
        self.tokens[record].group_size =
            u32::try_from(content).expect("group of more than 2^32 tokens");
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
                // The compiler's punctuation characters are all ASCII.
                punct: u8::try_from(punct.as_char()).unwrap_or(0),
                ..QuillonToken::default()
            },
            TokenTree::Group(_) => unreachable!("groups are opened by `encode`"),
        };
        self.tokens.push(QuillonToken { span, ..record });
    }

    /// A record whose text is `token`'s source form; raw identifiers keep
    /// their `r#`.
    fn text_record(&mut self, kind: u8, token: &dyn std::fmt::Display) -> QuillonToken {
        let start = self.text.len();
        write!(self.text, "{token}").expect("writing to a String cannot fail");
        let offset = u32::try_from(start).expect("input text over 4 GiB");
        let length = u32::try_from(self.text.len() - start).expect("input text over 4 GiB");
        QuillonToken {
            kind,
            text_offset: offset,
            text_length: length,
            ..QuillonToken::default()
        }
    }
}
