use quillon::Enum;

pub struct Plain;

#[derive(Enum)]
pub enum Holder {
    Empty,
    Full(bool, Plain),
}
