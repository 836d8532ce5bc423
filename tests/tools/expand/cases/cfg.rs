//! #[cfg] and #[cfg_attr] applied before the derive, as the compiler does.
#![allow(dead_code)]
use quillon::Enum;

// `B` and the field are removed: `C` starts at index 1.
#[derive(Enum)]
enum Cfg { A, #[cfg(any())] B, C(#[cfg(any())] bool, Mk) }

// The derive itself behind cfg_attr; the derive attributes before it go too.
#[derive(Clone)]
#[cfg_attr(all(), derive(quillon::Enum), repr(u8))]
#[derive(Copy)]
enum Attr {
    #[cfg_attr(all(), cfg_attr(not(any()), cfg(any())))]
    Gone,
    #[cfg_attr(any(), cfg(any()))]
    Kept,
}

// An empty `derive()` names nothing, whether the cfg_attr applies or not.
#[derive(Enum)]
struct EmptyDerive(#[cfg_attr(any(), derive())] (bool, bool), #[cfg_attr(all(), derive())] bool);

#[cfg(any())]
#[derive(Enum)]
struct Removed;

#[cfg(test)]
mod tests {
    #[derive(Enum)]
    enum OnlyInTests { A }
}

#[derive(Enum)]
struct Build(
    #[cfg(debug_assertions)] Debug,
    #[cfg(not(debug_assertions))] Release,
    #[cfg(feature = "wide")] Wide,
    #[cfg(all(unix, target_pointer_width = "64"))] Unix64,
    #[cfg(not(target_os = "linux"))] NotLinux,
    #[cfg(false)] Never,
    std::collections::HashMap<u8, u16>,
);

#[derive(Enum)]
enum Discriminants {
    A = f::<u8, u16>(),
    #[cfg(true)]
    B = 1 < 2,
    #[cfg(false)]
    C,
    D { #[cfg(test)] t: T, u: U },
}

fn outer() {
    #[derive(Enum)]
    enum Local { A }
    mod inner {
        const _: () = {
            #[derive(Enum)]
            struct InConst;
        };
    }
}
