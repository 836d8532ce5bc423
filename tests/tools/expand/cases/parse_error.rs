#[derive(Enum)]
enum First { A, B }

#[derive(Enum)]
struct Second {
    a: bool,
    b bool,
}

#[derive(Enum)]
struct Third;

// The error points at `Enum`, not at the derive before it.
#[derive(Clone, quillon::Enum)]
struct Fourth(bool bool);
