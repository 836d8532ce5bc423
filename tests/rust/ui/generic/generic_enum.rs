use quillon::Enum;

#[derive(Enum)]
pub enum Wrapper<T> {
    Nothing,
    Something(T),
}
