use quillon::Enum;

// A path that names nothing: the compiler says so at the string, once.
#[derive(Enum)]
#[quillon(crate = "runtime")]
pub enum Key { A, B(bool) }
