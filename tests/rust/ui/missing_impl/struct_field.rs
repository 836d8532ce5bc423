use quillon::Enum;

pub struct Plain;

#[derive(Enum)]
pub struct Holder {
    flag: bool,
    plain: Plain,
}
