//! Definitions that name the runtime by another path, and misuses of the
//! attribute, which are errors at their tokens.
use q::Enum;

// The derive as another crate re-exports it.
#[derive(my_lib::Enum)]
#[quillon(crate = "my_lib::quillon")]
pub enum Small { A, B(bool) }

#[derive(Clone, Enum)]
#[cfg_attr(all(), quillon(crate = "::q"))]
pub struct Pair<T>(T, T);

#[derive(Enum)]
#[quillon(crate = 3)]
pub enum Number { A }

#[derive(Enum)]
pub enum OnVariant {
    #[quillon]
    A,
}
