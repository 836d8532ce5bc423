use quillon::Enum;

pub struct Plain;

// Past the small form's size: the linear form reports the field too.
#[derive(Enum)]
pub enum Holder {
    Empty,
    Full(bool, Plain),
    V0(bool, bool, bool), V1(bool, bool, bool), V2(bool, bool, bool), V3(bool, bool, bool), V4(bool, bool, bool), V5(bool, bool, bool),
    V6(bool, bool, bool), V7(bool, bool, bool), V8(bool, bool, bool), V9(bool, bool, bool), V10(bool, bool, bool), V11(bool, bool, bool),
    V12(bool, bool, bool), V13(bool, bool, bool), V14(bool, bool, bool), V15(bool, bool, bool), V16(bool, bool, bool), V17(bool, bool, bool),
    V18(bool, bool, bool), V19(bool, bool, bool), V20(bool, bool, bool), V21(bool, bool, bool), V22(bool, bool, bool), V23(bool, bool, bool),
    V24(bool, bool, bool), V25(bool, bool, bool), V26(bool, bool, bool), V27(bool, bool, bool), V28(bool, bool, bool), V29(bool, bool, bool),
    V30(bool, bool, bool), V31(bool, bool, bool), V32(bool, bool, bool), V33(bool, bool, bool), V34(bool, bool, bool), V35(bool, bool, bool),
    V36(bool, bool, bool), V37(bool, bool, bool), V38(bool, bool, bool), V39(bool, bool, bool), V40(bool, bool, bool), V41(bool, bool, bool),
    V42(bool, bool, bool), V43(bool, bool, bool), V44(bool, bool, bool), V45(bool, bool, bool), V46(bool, bool, bool), V47(bool, bool, bool),
    V48(bool, bool, bool), V49(bool, bool, bool), V50(bool, bool, bool), V51(bool, bool, bool), V52(bool, bool, bool), V53(bool, bool, bool),
    V54(bool, bool, bool), V55(bool, bool, bool), V56(bool, bool, bool), V57(bool, bool, bool), V58(bool, bool, bool), V59(bool, bool, bool),
}
