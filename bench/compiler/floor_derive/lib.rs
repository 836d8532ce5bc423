//! The floor of the compiler benchmark: a derive that does no work. It hands
//! back the expansion that `#[derive(quillon::Enum)]` produced for the same
//! type, precomputed as text and chosen by the type's name, so the compiler
//! spends on it what any derive's output costs and nothing more.
//!
//! `run.py` and `medium_crates.py` copy this file into a generated crate beside `expansions.rs`,
//! which defines `fn expansion(name: &str) -> Option<&'static str>`.

use proc_macro::{TokenStream, TokenTree};
use std::str::FromStr;

include!("expansions.rs");

#[proc_macro_derive(Enum)]
pub fn derive_floor(input: TokenStream) -> TokenStream {
    let name = type_name(input);
    let text = expansion(&name).unwrap_or_else(|| panic!("no expansion recorded for `{name}`"));
    TokenStream::from_str(text).expect("a recorded expansion lexes")
}

/// The identifier after `struct` or `enum`: the generated definitions carry
/// no visibility or attribute that could hold either word.
fn type_name(input: TokenStream) -> String {
    let mut after_keyword = false;
    for tree in input {
        if let TokenTree::Ident(ident) = tree {
            let text = ident.to_string();
            if after_keyword {
                return text;
            }
            after_keyword = text == "struct" || text == "enum";
        }
    }
    panic!("no struct or enum in the input");
}
