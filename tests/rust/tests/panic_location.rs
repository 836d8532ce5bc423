//! An out-of-range `from_usize` reports the line that the user can act on:
//! for a derived enum, its derive; for the runtime's impls, the call. Its
//! own test binary, because it installs a panic hook, which is global.

use quillon::Enum;
use std::panic;
use std::sync::{Arc, Mutex};

const DERIVE_LINE: u32 = line!() + 1;
#[derive(Enum, Debug)]
enum Light {
    Red,
    Green,
}

// Past the size of the small form, the runtime's search reports the derive.
const LARGE_DERIVE_LINE: u32 = line!() + 1;
#[derive(Enum, Debug)]
enum Large {
    V0(bool, bool, bool),
    V1(bool, bool, bool),
    V2(bool, bool, bool),
    V3(bool, bool, bool),
    V4(bool, bool, bool),
    V5(bool, bool, bool),
    V6(bool, bool, bool),
    V7(bool, bool, bool),
    V8(bool, bool, bool),
    V9(bool, bool, bool),
    V10(bool, bool, bool),
    V11(bool, bool, bool),
    V12(bool, bool, bool),
    V13(bool, bool, bool),
    V14(bool, bool, bool),
    V15(bool, bool, bool),
    V16(bool, bool, bool),
    V17(bool, bool, bool),
    V18(bool, bool, bool),
    V19(bool, bool, bool),
    V20(bool, bool, bool),
    V21(bool, bool, bool),
    V22(bool, bool, bool),
    V23(bool, bool, bool),
    V24(bool, bool, bool),
    V25(bool, bool, bool),
    V26(bool, bool, bool),
    V27(bool, bool, bool),
    V28(bool, bool, bool),
    V29(bool, bool, bool),
    V30(bool, bool, bool),
    V31(bool, bool, bool),
    V32(bool, bool, bool),
    V33(bool, bool, bool),
    V34(bool, bool, bool),
    V35(bool, bool, bool),
    V36(bool, bool, bool),
    V37(bool, bool, bool),
    V38(bool, bool, bool),
    V39(bool, bool, bool),
}

// A struct without values has no index; its linear form says so at the
// derive rather than divide by zero.
const EMPTY_DERIVE_LINE: u32 = line!() + 1;
#[derive(Enum, Debug)]
struct Empty {
    never: std::convert::Infallible,
    f0: bool,
    f1: bool,
    f2: bool,
    f3: bool,
    f4: bool,
    f5: bool,
    f6: bool,
    f7: bool,
    f8: bool,
    f9: bool,
    f10: bool,
    f11: bool,
    f12: bool,
    f13: bool,
    f14: bool,
    f15: bool,
    f16: bool,
    f17: bool,
    f18: bool,
    f19: bool,
    f20: bool,
    f21: bool,
    f22: bool,
    f23: bool,
    f24: bool,
    f25: bool,
    f26: bool,
    f27: bool,
    f28: bool,
    f29: bool,
    f30: bool,
    f31: bool,
    f32: bool,
    f33: bool,
    f34: bool,
    f35: bool,
    f36: bool,
    f37: bool,
    f38: bool,
    f39: bool,
    f40: bool,
    f41: bool,
    f42: bool,
    f43: bool,
    f44: bool,
    f45: bool,
    f46: bool,
    f47: bool,
}

/// Takes the value of a call made only for its panic.
fn consume<T>(_value: T) {}

/// The file and line of the panic of `f`.
fn panic_location(f: fn()) -> (String, u32) {
    let seen = Arc::new(Mutex::new(None));
    let record = Arc::clone(&seen);
    let previous = panic::take_hook();
    panic::set_hook(Box::new(move |info| {
        let location = info
            .location()
            .map(|location| (location.file().to_owned(), location.line()));
        *record.lock().unwrap() = location;
    }));
    let result = panic::catch_unwind(f);
    panic::set_hook(previous);

    assert!(result.is_err());
    let location = seen.lock().unwrap().clone();
    location.expect("the panic has a location")
}

#[test]
fn out_of_range_panics_point_at_the_derive_or_the_call() {
    let cases: [(u32, fn()); 10] = [
        (DERIVE_LINE, || consume(Light::from_usize(2))),
        (LARGE_DERIVE_LINE, || {
            consume(Large::from_usize(Large::LENGTH))
        }),
        (EMPTY_DERIVE_LINE, || consume(Empty::from_usize(0))),
        (line!(), || consume(bool::from_usize(2))),
        (line!(), || consume(u16::from_usize(1 << 16))),
        (line!(), || consume(i8::from_usize(256))),
        (line!(), || consume(char::from_usize(usize::MAX))),
        (line!(), || consume(<Option<[bool; 3]>>::from_usize(9))),
        (line!(), || consume(<(bool, u8)>::from_usize(512))),
        (line!(), || consume(<[bool; 3]>::from_usize(8))),
    ];
    for (index, (line, call)) in cases.into_iter().enumerate() {
        let (file, reported) = panic_location(call);
        assert!(file.ends_with("panic_location.rs"), "case {index}: {file}");
        assert_eq!(reported, line, "case {index}");
    }
    assert_eq!(Light::from_usize(1).into_usize(), 1);
    assert_eq!(Light::Red.into_usize(), 0);
    assert_eq!(Large::from_usize(8 * 40 - 1).into_usize(), 8 * 40 - 1);

    // The struct without values panics with the runtime's message.
    let payload = panic::catch_unwind(|| consume(Empty::from_usize(0))).unwrap_err();
    let message = payload.downcast_ref::<&str>().copied().unwrap_or_default();
    assert!(
        message.starts_with("index out of range for `Enum::from_usize`"),
        "{message}"
    );
}
