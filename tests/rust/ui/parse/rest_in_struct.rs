// rustc recovers from the `..` and still runs the derive, which rejects it.
use quillon::Enum;

#[derive(Enum)]
pub struct Partial {
    flag: bool,
    ..
}
