use quillon::Enum;

#[derive(Enum)]
pub enum Wrapper<T> {
    Nothing,
    Something(T),
}

pub const LENGTH: usize = Wrapper::<u32>::LENGTH;
