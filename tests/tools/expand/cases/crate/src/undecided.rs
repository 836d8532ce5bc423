// A name neither the manifest nor the command line tells is still reported.
#[derive(quillon::Enum)]
pub struct Undecided(#[cfg(tokio_unstable)] bool, u8);
