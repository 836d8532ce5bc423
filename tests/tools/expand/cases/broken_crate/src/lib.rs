use quillon::Enum;

#[derive(Enum)]
pub enum Mode {
    Plain,
    #[cfg(feature = "std")]
    Buffered,
    #[cfg(feature = "wide")]
    Wide(bool),
    #[cfg(feature = "serde")]
    Serialized,
    #[cfg(feature = "helper")]
    Helped,
    #[cfg(any(nightly, backend = "a"))]
    Declared,
}

#[cfg(not(feature = "std"))]
#[derive(Enum)]
pub struct NoStd;
