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
    let cases: [(u32, fn()); 8] = [
        (DERIVE_LINE, || consume(Light::from_usize(2))),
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
}
