use quillon::Enum;

#[derive(Enum)]
#[quillon]
pub enum NoList { A }

#[derive(Enum)]
#[quillon = "quillon"]
pub enum Assigned { A }

#[derive(Enum)]
#[quillon(crate)]
pub enum NoValue { A }

#[derive(Enum)]
#[quillon(crate = 3)]
pub enum Number { A }

#[derive(Enum)]
#[quillon(crate = quillon)]
pub struct Unquoted;

#[derive(Enum)]
#[quillon(crate = "")]
pub struct Empty;

#[derive(Enum)]
#[quillon(crate = "my lib")]
pub struct Spaced;

#[derive(Enum)]
#[quillon(crate = "quillon::")]
pub struct Unfinished;

#[derive(Enum)]
#[quillon(crate = "3rd")]
pub struct Digit;

#[derive(Enum)]
#[quillon(crate = "quillon::<T>")]
pub struct Generic;

#[derive(Enum)]
#[quillon(crate = "a::super")]
pub struct LateSuper;

#[derive(Enum)]
#[quillon(crate = "type::quillon")]
pub struct Keyword;

#[derive(Enum)]
#[quillon(krate = "quillon")]
pub struct UnknownKey;

#[derive(Enum)]
#[quillon(crate = "quillon", crate = "quillon")]
pub struct Twice;

#[derive(Enum)]
#[quillon(crate = "quillon")]
#[quillon(crate = "quillon")]
pub struct TwiceInTwo;
