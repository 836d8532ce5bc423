use quillon::{table, Enum, Table};

#[derive(Enum, Clone, Copy, Debug)]
pub enum Light {
    Red,
    Amber,
    Green,
}

pub fn wait() -> Table<Light, u32> {
    table! {
        Light::Red => 30,
        Light::Green => 0,
    }
}
