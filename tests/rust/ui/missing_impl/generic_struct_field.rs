use quillon::Enum;

#[derive(Enum)]
pub struct Counted<T> {
    pub value: T,
    pub count: u32,
}
