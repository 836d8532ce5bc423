//! Empty: the package only depends on the derive measured (see Cargo.toml).
