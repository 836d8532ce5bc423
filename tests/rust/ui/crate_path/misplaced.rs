use quillon::Enum;

#[derive(Enum)]
pub enum OnVariant {
    #[quillon(crate = "quillon")]
    A,
}

#[derive(Enum)]
pub struct OnField {
    #[quillon(crate = "quillon")]
    pub a: bool,
}

#[derive(Enum)]
pub enum OnVariantField {
    A(#[quillon] bool),
}

#[derive(Enum)]
pub struct OnParameter<#[quillon(crate = "quillon")] T>(pub T);
