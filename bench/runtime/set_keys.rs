//! The key types of the set benchmarks, shared by set_ops.rs and
//! set_asm.rs: derived enums of 5, 12, 20, 40 and 100 values, whose sets are
//! stored in a `u8`, `u16`, `u32`, `u64` and `u128`, against masks of those
//! integers.

use quillon::Enum;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[rustfmt::skip]
pub enum Five { V0, V1, V2, V3, V4 }

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[rustfmt::skip]
pub enum Twelve { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11 }

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[rustfmt::skip]
pub enum Twenty { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19 }

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[rustfmt::skip]
pub enum Forty { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39 }

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[rustfmt::skip]
pub enum Hundred { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63, V64, V65, V66, V67, V68, V69, V70, V71, V72, V73, V74, V75, V76, V77, V78, V79, V80, V81, V82, V83, V84, V85, V86, V87, V88, V89, V90, V91, V92, V93, V94, V95, V96, V97, V98, V99 }
