#[derive(Enum)]
enum Feature { A, #[cfg(feature = "serde")] B }

// Decided without the feature: `any` is already true.
#[derive(Enum)]
enum Decided { A, #[cfg(any(unix, feature = "serde"))] B }

#[derive(Enum)]
enum TwoPredicates { #[cfg(unix, windows)] A }

#[derive(Enum)]
enum EmptyNot { #[cfg(not())] A }

#[derive(Enum)]
enum UnknownOperator { #[cfg(either(unix))] A }

#[derive(Enum)]
enum NotAString { #[cfg(target_os = linux)] A }

#[cfg_attr(, derive(Enum))]
struct NoPredicate;

#[cfg(docsrs)]
mod docs {
    #[derive(Enum)]
    struct Undecided;
}
