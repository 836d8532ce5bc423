//! A [`Set`] as its integer bits, for `#[serde(with = "quillon::serde::set_bits")]`:
//! bit `i` is the key whose `into_usize()` is `i`, as in
//! [`Set::to_u128`]. A key type of up to 64 values writes a `u64`, one of
//! up to 128 values a `u128`; a larger one fails the build where the module
//! is used. Reading a number with a bit at or past `K::LENGTH` set is an
//! error naming the bit.
//!
//! ```
//! use quillon::{Enum, Set};
//! use serde::{Deserialize, Serialize};
//!
//! #[derive(Enum, Clone, Copy, Debug, PartialEq, Serialize, Deserialize)]
//! enum Permission { Read, Write, Exec }
//!
//! #[derive(Debug, PartialEq, Serialize, Deserialize)]
//! struct File {
//!     #[serde(with = "quillon::serde::set_bits")]
//!     mode: Set<Permission>,
//! }
//!
//! let file = File { mode: [Permission::Read, Permission::Exec].into_iter().collect() };
//! let json = serde_json::to_string(&file).unwrap();
//! assert_eq!(json, r#"{"mode":5}"#);
//! assert_eq!(serde_json::from_str::<File>(&json).unwrap(), file);
//!
//! let error = serde_json::from_str::<File>(r#"{"mode":9}"#).unwrap_err();
//! assert_eq!(
//!     error.to_string(),
//!     "bit 3 is set, but the key type has 3 values at line 1 column 10"
//! );
//! ```

use crate::{Enum, Set, SetKey};
use ::serde::de::Error;
use ::serde::{Deserialize, Deserializer, Serializer};
use core::marker::PhantomData;

/// Writes the members of `set` as a `u64` (`K` of up to 64 values) or a
/// `u128` (up to 128).
///
/// # Errors
///
/// The serializer's, as for the integer alone.
pub fn serialize<K: SetKey, S: Serializer>(set: &Set<K>, serializer: S) -> Result<S::Ok, S::Error> {
    let () = Width::<K>::FITS;
    let bits = set.to_u128();
    if Width::<K>::ONE_WORD {
        // The bits past `LENGTH` are zero, so the truncation drops none.
        serializer.serialize_u64(bits as u64)
    } else {
        serializer.serialize_u128(bits)
    }
}

/// Reads a set written by [`serialize`].
///
/// # Errors
///
/// If a bit at or past `K::LENGTH` is set, naming the bit; and the
/// deserializer's for the integer.
pub fn deserialize<'de, K: SetKey, D: Deserializer<'de>>(
    deserializer: D,
) -> Result<Set<K>, D::Error> {
    let () = Width::<K>::FITS;
    let bits = if Width::<K>::ONE_WORD {
        u128::from(u64::deserialize(deserializer)?)
    } else {
        u128::deserialize(deserializer)?
    };
    Set::from_u128(bits).ok_or_else(|| {
        D::Error::custom(format_args!(
            "bit {} is set, but the key type has {} values",
            u128::BITS - 1 - bits.leading_zeros(),
            K::LENGTH
        ))
    })
}

/// The integer a key type's sets take.
struct Width<K>(PhantomData<K>);

impl<K: Enum> Width<K> {
    /// Fails the build for a key type of more than 128 values.
    const FITS: () = assert!(
        K::LENGTH <= 128,
        "the key type has more than 128 values: `set_bits` writes sets of up to 128"
    );

    /// Whether the bits fit a `u64`.
    const ONE_WORD: bool = K::LENGTH <= 64;
}
