/// Ends `from_usize` for an index that names no value.
///
/// Derived enums call it when `from_usize` gets an index from `LENGTH` on;
/// it panics, reporting the location of the call (for a derived type, its
/// `#[derive(Enum)]`). It never returns, so it can stand where a value of
/// any type is expected.
///
/// ```should_panic
/// use quillon::Enum;
///
/// #[derive(Enum, Debug)]
/// enum Light { Red, Green }
///
/// let _ = Light::from_usize(2); // panics: index out of range
/// ```
#[cold]
#[inline(never)]
#[track_caller]
pub fn out_of_bounds() -> ! {
    panic!("index out of range for `Enum::from_usize`")
}
