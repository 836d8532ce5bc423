#[derive(Enum)]
enum First { A, B }

#[derive(Enum)]
struct Second {
    a: bool,
    b bool,
}

#[derive(Enum)]
struct Third;
