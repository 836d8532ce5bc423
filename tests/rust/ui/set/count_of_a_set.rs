use quillon::{Enum, Set};

// A set is no iterator: `count` is the method std's iterators have, and
// the set's own helpers stay out of the user's sight, so the compiler says
// there is no such method (the set's count is `len`).
#[derive(Enum, Clone, Copy)]
pub enum Light {
    Red,
    Amber,
    Green,
}

pub fn shared(a: Set<Light>, b: Set<Light>) -> usize {
    a.intersection(&b).count()
}
