//! An out-of-range `from_usize` of a derived enum reports the derive's
//! line, not the runtime crate's. Its own test binary, because it installs
//! a panic hook, which is global.

use quillon::Enum;
use std::panic;
use std::sync::{Arc, Mutex};

const DERIVE_LINE: u32 = line!() + 1;
#[derive(Enum, Debug)]
enum Light {
    Red,
    Green,
}

#[test]
fn out_of_range_panic_points_at_the_derive() {
    let seen = Arc::new(Mutex::new(None));
    let record = Arc::clone(&seen);
    let previous = panic::take_hook();
    panic::set_hook(Box::new(move |info| {
        let location = info
            .location()
            .map(|location| (location.file().to_owned(), location.line()));
        *record.lock().unwrap() = location;
    }));
    let result = panic::catch_unwind(|| Light::from_usize(2));
    panic::set_hook(previous);

    assert!(result.is_err());
    let (file, line) = seen
        .lock()
        .unwrap()
        .clone()
        .expect("the panic has a location");
    assert!(file.ends_with("panic_location.rs"), "{file}");
    assert_eq!(line, DERIVE_LINE);
    assert_eq!(Light::from_usize(1).into_usize(), 1);
    assert_eq!(Light::Red.into_usize(), 0);
}
