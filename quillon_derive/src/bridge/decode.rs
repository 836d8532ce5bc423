//! The core's output records as the compiler's tokens.

use super::ffi::{self, QuillonToken};
use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

/// A group being rebuilt: its trees so far and where its records end.
struct OpenGroup {
    trees: Vec<TokenTree>,
    end: usize,
    delimiter: Delimiter,
    /// None for the call site.
    span: Option<Span>,
}

/// Rebuilds the stream the records describe. Span handles index `spans`
/// (0 being the call site). Malformed records give an error, never a wrong
/// stream.
pub fn decode(
    records: &[QuillonToken],
    text: &[u8],
    spans: &[Span],
) -> Result<TokenStream, String> {
    let text =
        std::str::from_utf8(text).map_err(|error| format!("output text is not UTF-8: {error}"))?;
    let mut open = vec![OpenGroup {
        trees: Vec::new(),
        end: records.len(),
        delimiter: Delimiter::None,
        span: None,
    }];
    for (index, record) in records.iter().enumerate() {
        close_groups_ending_at(&mut open, index);
        let span = input_span(record.span, spans)
            .ok_or_else(|| format!("record {index}: unknown span handle"))?;
        if record.kind == ffi::GROUP {
            let end = index + 1 + record.group_size as usize;
            if end > open.last().map_or(0, |group| group.end) {
                return Err(format!(
                    "record {index}: group runs past its enclosing group"
                ));
            }
            let delimiter = delimiter(record.detail)
                .ok_or_else(|| format!("record {index}: unknown delimiter"))?;
            open.push(OpenGroup {
                trees: Vec::new(),
                end,
                delimiter,
                span,
            });
        } else {
            let tree =
                leaf(record, text, span).map_err(|error| format!("record {index}: {error}"))?;
            open.last_mut()
                .expect("the outermost stream stays open")
                .trees
                .push(tree);
        }
    }
    close_groups_ending_at(&mut open, records.len());
    Ok(open
        .pop()
        .expect("the outermost stream stays open")
        .trees
        .into_iter()
        .collect())
}

fn close_groups_ending_at(open: &mut Vec<OpenGroup>, index: usize) {
    while open.len() > 1 && matches!(open.last(), Some(group) if group.end == index) {
        let finished = open.pop().expect("checked above");
        let mut group = Group::new(finished.delimiter, finished.trees.into_iter().collect());
        if let Some(span) = finished.span {
            group.set_span(span);
        }
        open.last_mut()
            .expect("checked above")
            .trees
            .push(TokenTree::Group(group));
    }
}

fn delimiter(detail: u8) -> Option<Delimiter> {
    match detail {
        ffi::PARENTHESIS => Some(Delimiter::Parenthesis),
        ffi::BRACE => Some(Delimiter::Brace),
        ffi::BRACKET => Some(Delimiter::Bracket),
        ffi::NONE => Some(Delimiter::None),
        _ => None,
    }
}

/// The span of handle `handle`: `Some(None)` for the call site, which every
/// new token already has, so that it need not be set again.
fn input_span(handle: u32, spans: &[Span]) -> Option<Option<Span>> {
    match handle {
        0 => Some(None),
        _ => spans.get(handle as usize).copied().map(Some),
    }
}

fn leaf(record: &QuillonToken, text: &str, span: Option<Span>) -> Result<TokenTree, String> {
    match record.kind {
        ffi::IDENT => Ok(TokenTree::Ident(ident(record_text(record, text)?, span))),
        ffi::LITERAL => literal(record_text(record, text)?, span).map(TokenTree::Literal),
        ffi::PUNCT => punct(record, span).map(TokenTree::Punct),
        _ => Err(format!("unknown token kind {}", record.kind)),
    }
}

fn record_text<'a>(record: &QuillonToken, text: &'a str) -> Result<&'a str, String> {
    let start = record.text_offset as usize;
    let end = start + record.text_length as usize;
    text.get(start..end)
        .ok_or_else(|| "text range outside the text buffer".to_owned())
}

fn ident(text: &str, span: Option<Span>) -> Ident {
    let span = span.unwrap_or_else(Span::call_site);
    match text.strip_prefix("r#") {
        Some(raw) => Ident::new_raw(raw, span),
        None => Ident::new(text, span),
    }
}

fn literal(text: &str, span: Option<Span>) -> Result<Literal, String> {
    let mut literal = match integer_literal(text) {
        Some(literal) => literal,
        None => text
            .parse::<Literal>()
            .map_err(|_| format!("`{text}` is not a literal"))?,
    };
    if let Some(span) = span {
        literal.set_span(span);
    }
    Ok(literal)
}

/// The literals the generators make most, `12usize` and `3`, built without
/// the compiler's lexer. Anything else (leading zeros included) returns None.
fn integer_literal(text: &str) -> Option<Literal> {
    let (digits, suffixed) = match text.strip_suffix("usize") {
        Some(digits) => (digits, true),
        None => (text, false),
    };
    let canonical = !digits.is_empty()
        && digits.bytes().all(|byte| byte.is_ascii_digit())
        && (digits.len() == 1 || !digits.starts_with('0'));
    if !canonical {
        return None;
    }
    let number: usize = digits.parse().ok()?;
    Some(if suffixed {
        Literal::usize_suffixed(number)
    } else {
        Literal::usize_unsuffixed(number)
    })
}

fn punct(record: &QuillonToken, span: Option<Span>) -> Result<Punct, String> {
    const ALLOWED: &[u8] = b"=<>!~+-*/%^&|@.,;:#$?'";
    if !ALLOWED.contains(&record.punct) {
        return Err(format!(
            "`{}` is not a punctuation character",
            record.punct.escape_ascii()
        ));
    }
    let spacing = match record.detail {
        ffi::ALONE => Spacing::Alone,
        ffi::JOINT => Spacing::Joint,
        _ => return Err("unknown punctuation spacing".to_owned()),
    };
    let mut punct = Punct::new(char::from(record.punct), spacing);
    if let Some(span) = span {
        punct.set_span(span);
    }
    Ok(punct)
}
