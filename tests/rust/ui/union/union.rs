use quillon::Enum;

#[derive(Enum)]
pub union Bits {
    int: u32,
    float: f32,
}
