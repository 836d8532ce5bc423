#[derive(quillon::Enum)]
pub enum Member {
    #[cfg(feature = "wide")]
    Wide,
    #[cfg(nightly)]
    Nightly,
    #[cfg(feature = "std")]
    Std,
}
