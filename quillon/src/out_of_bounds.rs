//! The panics of `from_usize` for an index that names no value.

use crate::Enum;
use core::any::type_name;

/// Ends `from_usize` for an index that names no value.
///
/// Derived enums call it when `from_usize` gets an index from `LENGTH` on.
/// It panics at the location of the call, and since `Enum::from_usize` is
/// `#[track_caller]`, that is the line which called `from_usize` with the
/// index. It never returns, so it can stand where a value of any type is
/// expected. Code that knows the type and the index gives a fuller message
/// with [`out_of_range`].
///
/// ```should_panic
/// use quillon::Enum;
///
/// #[derive(Enum, Debug)]
/// enum Light { Red, Green }
///
/// // panics: index out of range for `Enum::from_usize`
/// let _ = Light::from_usize(2);
/// ```
///
/// The panic names the line of the call:
///
/// ```
/// use quillon::Enum;
/// use std::panic;
/// use std::sync::{Arc, Mutex};
///
/// #[derive(Enum, Debug)]
/// enum Light { Red, Green }
///
/// let seen = Arc::new(Mutex::new(None));
/// let record = Arc::clone(&seen);
/// panic::set_hook(Box::new(move |info| {
///     *record.lock().unwrap() = info.location().map(|at| (at.file().to_owned(), at.line()));
/// }));
/// let call = line!(); let result = panic::catch_unwind(|| Light::from_usize(2));
/// let _ = panic::take_hook();
/// assert!(result.is_err());
/// assert_eq!(seen.lock().unwrap().take(), Some((file!().to_owned(), call)));
/// ```
#[cold]
#[inline(never)]
#[track_caller]
pub fn out_of_bounds() -> ! {
    panic!("index out of range for `Enum::from_usize`")
}

/// Ends `T::from_usize(index)` for an index from `T::LENGTH` on, with a
/// message that names the type, the index and the length. The runtime's own
/// impls use it, and so can a hand-written `from_usize`.
///
/// ```should_panic
/// use quillon::Enum;
///
/// // panics: index 300 out of range for `u8::from_usize`: `LENGTH` is 256
/// let _ = u8::from_usize(300);
/// ```
///
/// ```should_panic
/// use quillon::Enum;
///
/// struct Die(u8);
///
/// impl Enum for Die {
///     const LENGTH: usize = 6;
///     fn from_usize(value: usize) -> Self {
///         match u8::try_from(value) {
///             Ok(face) if face < 6 => Die(face + 1),
///             _ => quillon::out_of_range::<Self>(value),
///         }
///     }
///     fn into_usize(self) -> usize {
///         usize::from(self.0 - 1)
///     }
/// }
///
/// // panics: index 6 out of range for `rust_out::Die::from_usize`: `LENGTH` is 6
/// let _ = Die::from_usize(6);
/// ```
#[cold]
#[inline(never)]
#[track_caller]
pub fn out_of_range<T: Enum>(index: usize) -> ! {
    panic!(
        "index {index} out of range for `{}::from_usize`: `LENGTH` is {}",
        type_name::<T>(),
        T::LENGTH
    )
}
