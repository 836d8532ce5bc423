//! The core's output records as the compiler's tokens.

use super::ffi::{self, QuillonToken};
use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

/// A group being rebuilt: its trees so far and where its records end.
struct OpenGroup {
    trees: Vec<TokenTree>,
    start: usize,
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
    repeats: &[[u32; 2]],
    spans: &[Span],
) -> Result<TokenStream, String> {
    let text =
        std::str::from_utf8(text).map_err(|error| format!("output text is not UTF-8: {error}"))?;
    let mut shared = Shared::new(repeats);
    let mut open = vec![OpenGroup {
        trees: Vec::new(),
        start: 0,
        end: records.len(),
        delimiter: Delimiter::None,
        span: None,
    }];
    let mut index = 0;
    while index < records.len() {
        let record = &records[index];
        close_groups_ending_at(&mut open, &mut shared, index);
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
            if let Some(group) = shared.repeat_at(index)? {
                open.last_mut()
                    .expect("the outermost stream stays open")
                    .trees
                    .push(TokenTree::Group(group));
                index = end;
                continue;
            }
            open.push(OpenGroup {
                trees: Vec::new(),
                start: index,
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
        index += 1;
    }
    close_groups_ending_at(&mut open, &mut shared, records.len());
    Ok(open
        .pop()
        .expect("the outermost stream stays open")
        .trees
        .into_iter()
        .collect())
}

/// Groups that the output repeats: each is built once and cloned, which
/// costs one call into the compiler instead of one or more per token.
struct Shared<'a> {
    repeats: &'a [[u32; 2]],
    next: usize,
    /// The groups that some pair repeats, sorted.
    originals: Vec<usize>,
    /// `built[k]` is the group `originals[k]` once it is closed. A vector
    /// beside the sorted starts rather than a hash map, whose generic code
    /// would cost this crate's every build more to compile than a lookup by
    /// binary search costs an expansion.
    built: Vec<Option<Group>>,
}

impl<'a> Shared<'a> {
    fn new(repeats: &'a [[u32; 2]]) -> Shared<'a> {
        let mut originals: Vec<usize> = repeats.iter().map(|pair| pair[1] as usize).collect();
        originals.sort_unstable();
        originals.dedup();
        Shared {
            repeats,
            next: 0,
            built: vec![None; originals.len()],
            originals,
        }
    }

    /// A clone of the group that the group record at `index` repeats.
    fn repeat_at(&mut self, index: usize) -> Result<Option<Group>, String> {
        match self.repeats.get(self.next) {
            Some(&[repeat, original]) if repeat as usize == index => {
                self.next += 1;
                let group = match self.originals.binary_search(&(original as usize)) {
                    Ok(slot) => self.built[slot].as_ref(),
                    Err(_) => None,
                };
                let group = group.ok_or_else(|| {
                    format!("record {index}: repeats record {original}, not built before")
                })?;
                Ok(Some(group.clone()))
            }
            _ => Ok(None),
        }
    }

    fn keep(&mut self, start: usize, group: &Group) {
        if let Ok(slot) = self.originals.binary_search(&start) {
            self.built[slot] = Some(group.clone());
        }
    }
}

fn close_groups_ending_at(open: &mut Vec<OpenGroup>, shared: &mut Shared, index: usize) {
    while open.len() > 1 && matches!(open.last(), Some(group) if group.end == index) {
        let finished = open.pop().expect("checked above");
        let mut group = Group::new(finished.delimiter, finished.trees.into_iter().collect());
        if let Some(span) = finished.span {
            group.set_span(span);
        }
        shared.keep(finished.start, &group);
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
