#[derive(Enum)]
enum Fine { A }

#[derive(Enum)]
struct Broken {
    name: [u8; 3 "unterminated],
}
