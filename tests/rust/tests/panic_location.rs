//! An out-of-range `from_usize` reports the line that called it, for a
//! derived enum as for the runtime's impls: the trait's declaration is
//! `#[track_caller]`. Its own test binary, because it installs a panic hook,
//! which is global.

use quillon::Enum;
use std::panic;
use std::sync::{Arc, Mutex};

#[derive(Enum, Debug)]
enum Light {
    Red,
    Green,
}

#[derive(Enum, Debug)]
enum Face {
    Blank,
    Pip(bool),
}

/// Many variants with fields: the derive writes the impls in its linear form.
#[derive(Enum, Debug)]
#[rustfmt::skip]
enum Many { V0(bool), V1(bool), V2(bool), V3(bool), V4(bool), V5(bool), V6(bool), V7(bool), V8(bool), V9(bool), V10(bool), V11(bool), V12(bool), V13(bool), V14(bool), V15(bool), V16(bool), V17(bool), V18(bool), V19(bool), V20(bool), V21(bool), V22(bool), V23(bool), V24(bool), V25(bool), V26(bool), V27(bool), V28(bool), V29(bool), V30(bool), V31(bool), V32(bool), V33(bool), V34(bool), V35(bool), V36(bool), V37(bool), V38(bool), V39(bool), V40(bool), V41(bool), V42(bool), V43(bool), V44(bool), V45(bool), V46(bool), V47(bool), V48(bool), V49(bool), V50(bool), V51(bool), V52(bool), V53(bool), V54(bool), V55(bool), V56(bool), V57(bool), V58(bool), V59(bool) }

/// No value: the linear form panics through the runtime rather than divide
/// by zero.
#[derive(Enum, Debug)]
#[rustfmt::skip]
struct Empty { never: std::convert::Infallible, f0: bool, f1: bool, f2: bool, f3: bool, f4: bool, f5: bool, f6: bool, f7: bool, f8: bool, f9: bool, f10: bool, f11: bool, f12: bool, f13: bool, f14: bool, f15: bool, f16: bool, f17: bool, f18: bool, f19: bool, f20: bool, f21: bool, f22: bool, f23: bool, f24: bool, f25: bool, f26: bool, f27: bool, f28: bool, f29: bool, f30: bool, f31: bool, f32: bool, f33: bool, f34: bool, f35: bool, f36: bool, f37: bool, f38: bool, f39: bool, f40: bool, f41: bool, f42: bool, f43: bool, f44: bool, f45: bool, f46: bool, f47: bool, }

/// No value, in the small form: the remainder by its length of zero panics,
/// at the caller's line as well.
#[derive(Enum, Debug)]
struct Void {
    never: std::convert::Infallible,
    flag: bool,
}

/// Converts an index in generic code, whose line is then the caller's.
fn convert<T: Enum>(index: usize) -> T {
    T::from_usize(index)
}
const CONVERT_LINE: u32 = line!() - 2;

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
fn out_of_range_panics_point_at_the_call() {
    let cases: [(u32, fn()); 13] = [
        (line!(), || consume(Light::from_usize(2))),
        (line!(), || consume(Face::from_usize(3))),
        (line!(), || consume(Many::from_usize(120))),
        (line!(), || consume(Empty::from_usize(0))),
        (line!(), || consume(Void::from_usize(0))),
        (CONVERT_LINE, || consume(convert::<Light>(5))),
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

    let payload = panic::catch_unwind(|| consume(Empty::from_usize(0))).unwrap_err();
    let message = payload.downcast_ref::<&str>().copied().unwrap_or_default();
    assert!(
        message.starts_with("index out of range for `Enum::from_usize`"),
        "{message}"
    );
}
