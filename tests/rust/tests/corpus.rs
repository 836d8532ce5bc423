//! The real-world definitions of the shared corpus, every one carrying
//! `#[derive(quillon::Enum)]`, expanded by rustc. What must not happen is a
//! failed expansion: every definition that the compiler hands to the derive
//! comes back as impls (or, for a union, as its `compile_error!`).
//!
//! The corpus does not type-check: its field types name items that are not
//! in scope. Checking it to the end costs minutes, nearly all of it spent by
//! rustc looking for items to suggest importing, once for each of the many
//! places the impls name a missing type. So the crate that rustc compiles
//! includes the corpus and then a macro that expands forever: reaching the
//! recursion limit makes rustc stop when expansion is over, before it
//! resolves names.

#[path = "support/rustc.rs"]
mod rustc;

use std::fs;
use std::path::Path;
use std::time::Instant;

#[test]
fn every_corpus_definition_expands() {
    let corpus = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../../shared/corpus/real-world.rs");
    let Ok(corpus) = corpus.canonicalize() else {
        println!("skipped: no corpus at {}", corpus.display());
        return;
    };
    let text = fs::read_to_string(&corpus).expect("the corpus is readable");
    let crate_root = Path::new(env!("CARGO_TARGET_TMPDIR")).join("corpus_crate.rs");
    fs::write(&crate_root, crate_including(&corpus)).expect("writing the corpus crate");

    let start = Instant::now();
    let stderr = rustc::compile(&crate_root, "corpus");
    println!("rustc expanded the corpus in {:.1?}", start.elapsed());

    let failures = rustc::derive_failures(&stderr);
    assert!(
        failures.is_empty(),
        "{} failed expansions:\n{}",
        failures.len(),
        stderr
    );
    assert!(
        stderr.contains("recursion limit reached while expanding `expand_forever!`"),
        "rustc did not reach the end of expansion:\n{}",
        stderr
    );
    // The unions are spread over the whole file: their errors show that
    // expansion went through all of it.
    let unions = text.lines().filter(|line| is_union_start(line)).count();
    assert!(unions > 0, "the corpus has no unions to count");
    assert_eq!(
        stderr.matches(rustc::UNION_ERROR).count(),
        unions,
        "every union gets its error:\n{}",
        stderr
    );
}

fn crate_including(corpus: &Path) -> String {
    format!(
        "include!({:?});\n\
         macro_rules! expand_forever {{ () => {{ expand_forever!(); }} }}\n\
         expand_forever!();\n",
        corpus.display().to_string()
    )
}

/// `union U {`, `pub union U<T> {`, `pub(crate) union U {`, ...
fn is_union_start(line: &str) -> bool {
    let mut rest = line.trim_start();
    if let Some(after) = rest.strip_prefix("pub") {
        rest = after.trim_start();
        if rest.starts_with('(') {
            let Some(close) = rest.find(')') else {
                return false;
            };
            rest = rest[close + 1..].trim_start();
        }
    }
    rest.strip_prefix("union")
        .is_some_and(|after| after.starts_with(char::is_whitespace))
}
