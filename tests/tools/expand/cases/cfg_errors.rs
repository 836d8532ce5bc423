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

#[derive(Enum)]
enum NoValue { #[cfg(target_os =)] A }

#[cfg_attr(, derive(Enum))]
struct NoPredicate;

// Reported once for the module, failing both definitions.
#[cfg(docsrs)]
mod docs {
    #[derive(Enum)]
    struct Undecided;
    #[derive(Enum)]
    struct AlsoUndecided;
}

// Not derived: nothing to decide.
#[cfg(feature = "serde")]
#[derive(Clone)]
struct NotDerived { #[cfg(feature = "serde")] a: u8 }

// Undecidable, but the attributes make no difference to the derive.
#[cfg_attr(feature = "serde", derive(Debug), serde(rename = "x"))]
#[derive(Enum)]
struct Immaterial { #[cfg_attr(feature = "serde", serde(skip))] a: u8 }

// Undecidable, and the derive itself depends on it.
#[cfg_attr(feature = "serde", derive(Enum))]
struct MaybeDerived;

#[derive(Enum)]
enum TwoValues { #[cfg(feature = "a" "b")] A }

#[derive(Enum)]
enum GroupValue { #[cfg(feature = ("a"))] A }
