//! The runtime under another name, as cargo builds it: a crate that renames
//! its dependency (`q = { package = "quillon", ... }`), and a crate that
//! reaches the runtime and its derive only through a crate re-exporting
//! them. Without `quillon` among its dependencies, `::quillon` names nothing
//! there, so each derive must name the runtime by its
//! `#[quillon(crate = "...")]`. The crates build with warnings denied, run
//! their checks, and pass clippy's pedantic lints (skipped with a note
//! without `cargo clippy`). One workspace, built offline in one target
//! directory that later runs reuse.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};

const RENAMED: &str = r#"
#![deny(warnings)]
use q::{Enum, EnumArray, Set, Table};

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
#[quillon(crate = "q")]
pub enum Suit { Clubs, Diamonds, Hearts, Spades }

// The small form.
#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
#[quillon(crate = "q")]
pub struct Card { pub suit: Suit, pub high: bool }

// Past the small form: the linear form's calls into the runtime.
#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
#[quillon(crate = "::q")]
pub enum Play {
    Pass,
    Bid(Suit, bool),
    Lead(Suit, Suit),
    Trump(Option<Suit>),
    Face { suit: Suit, high: bool },
}

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
#[quillon(crate = "q")]
pub struct Trick { pub a: Suit, pub b: Suit, pub c: Suit, pub d: Suit, pub e: Suit, pub f: bool }

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
#[quillon(crate = "q")]
pub enum Either<T> { Left(T), Right(T) }

fn main() {
    assert_eq!(Card { suit: Suit::Hearts, high: true }.into_usize(), 6);
    assert_eq!(Play::LENGTH, 1 + 8 + 16 + 5 + 8);
    assert_eq!(Play::from_usize(9), Play::Lead(Suit::Clubs, Suit::Clubs));
    assert_eq!(Play::Face { suit: Suit::Spades, high: true }.into_usize(), 37);
    assert_eq!(Trick::LENGTH, 4 * 4 * 4 * 4 * 4 * 2);
    assert!(Trick::from_usize(Trick::LENGTH - 1).f);
    assert_eq!(<Either<Suit>>::LENGTH, 8);
    assert_eq!(Either::Right(Suit::Diamonds).into_usize(), 5);
    let mut tricks: Table<Suit, u32> = Table::default();
    tricks[Suit::Hearts] += 2;
    assert_eq!(tricks.as_slice(), [0, 0, 2, 0]);
    let plays: Set<Play> = [Play::Pass, Play::Trump(None)].into_iter().collect();
    assert_eq!(plays.len(), 2);
    let _: <Trick as EnumArray<u8>>::Array = [0; 2048];
    let either: Set<Either<bool>> = Set::full();
    assert_eq!(either.len(), 4);
}
"#;

const FACADE: &str = r#"
//! Re-exports the runtime and its derive, for crates that do not depend on
//! it themselves.
#![deny(warnings)]
pub use quillon;
pub use quillon::{Enum, Set, Table};

/// A key of the facade's own, derived under the runtime's own name.
#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum Level { Low, High }
"#;

const APP: &str = r#"
#![deny(warnings)]
use facade::{Enum, Level, Set, Table};

// A path from the crate's root, for the derives of every module.
use facade::quillon as rt;

mod keys {
    use facade::{Enum, Level};

    #[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
    #[quillon(crate = "facade::quillon")]
    pub enum Dir { North, East, South, West }

    // The linear form.
    #[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
    #[quillon(crate = "crate::rt")]
    pub struct Step { pub dir: Dir, pub level: Level, pub far: bool, pub a: Level, pub b: Level, pub c: Level }

    #[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
    #[quillon(crate = "::facade::quillon")]
    pub enum Maybe<T> { Nothing, Just(T) }

    // More than 16 variants: the table of places, named through the path.
    #[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
    #[quillon(crate = "crate::rt")]
    pub enum Many { A(Dir), B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q(Level), R }

    // Paths relative to the module, through a raw identifier.
    #[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
    #[quillon(crate = "super::r#fn::quillon")]
    pub enum Wind { Calm, Gust(Dir), Storm { dir: Dir, level: Level } }

    pub mod deep {
        #[derive(facade::Enum, Clone, Copy, Debug, PartialEq, Eq)]
        #[quillon(crate = " self :: super :: super :: r#fn :: quillon ")]
        pub enum Tide { Low, High(bool) }
    }
}

mod r#fn {
    pub use facade::quillon;
}

use keys::{deep::Tide, Dir, Many, Maybe, Step, Wind};

fn main() {
    assert_eq!(Dir::South.into_usize(), 2);
    let step = Step { dir: Dir::West, level: Level::High, far: true, a: Level::Low, b: Level::Low, c: Level::High };
    assert_eq!(Step::from_usize(step.into_usize()), step);
    assert_eq!(Step::LENGTH, 4 * 2 * 16);
    assert_eq!(<Maybe<Dir>>::LENGTH, 5);
    assert_eq!(Maybe::Just(Dir::East).into_usize(), 2);
    let mut seen: Table<Dir, bool> = Table::default();
    seen[Dir::North] = true;
    assert_eq!(seen.iter().filter(|(_, &v)| v).count(), 1);
    let steps: Set<Step> = [step].into_iter().collect();
    assert!(steps.contains(&step));
    assert_eq!(rt::Enum::into_usize(Dir::East), 1);
    assert_eq!(Many::LENGTH, 4 + 15 + 2 + 1);
    assert_eq!(Many::from_usize(4), Many::B);
    assert_eq!(Many::from_usize(20), Many::Q(Level::High));
    assert!((0..Many::LENGTH).all(|index| Many::from_usize(index).into_usize() == index));
    assert_eq!(Wind::Storm { dir: Dir::East, level: Level::High }.into_usize(), 5 + 1 + 4);
    assert_eq!(Tide::from_usize(2), Tide::High(true));
}
"#;

/// The workspace's directory and its shared target directory, with every
/// file written (rewritten only when it changed, so that reruns build
/// nothing again).
fn workspace() -> (PathBuf, PathBuf) {
    let root = Path::new(env!("CARGO_TARGET_TMPDIR")).join("renamed_runtime");
    let runtime = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../quillon");
    let runtime = runtime.canonicalize().expect("the runtime's directory");
    let runtime = runtime.to_str().expect("a UTF-8 path").replace('\\', "/");
    let files = [
        (
            "Cargo.toml".to_string(),
            "[workspace]\nresolver = \"2\"\nmembers = [\"renamed\", \"facade\", \"app\"]\n"
                .to_string(),
        ),
        (
            "renamed/Cargo.toml".to_string(),
            package(
                "renamed",
                &format!("q = {{ package = \"quillon\", path = \"{runtime}\" }}"),
            ),
        ),
        ("renamed/src/main.rs".to_string(), RENAMED.to_string()),
        (
            "facade/Cargo.toml".to_string(),
            package("facade", &format!("quillon = {{ path = \"{runtime}\" }}")),
        ),
        ("facade/src/lib.rs".to_string(), FACADE.to_string()),
        (
            "app/Cargo.toml".to_string(),
            package("app", "facade = { path = \"../facade\" }"),
        ),
        ("app/src/main.rs".to_string(), APP.to_string()),
    ];
    for (path, content) in files {
        let path = root.join(path);
        fs::create_dir_all(path.parent().expect("a directory")).expect("creating a directory");
        if fs::read_to_string(&path).ok().as_deref() != Some(content.as_str()) {
            fs::write(&path, content).expect("writing the workspace");
        }
    }
    // The repository's lock, so that the dependencies resolve offline to
    // what the repository uses (cargo then drops what the workspace lacks).
    let lock = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../Cargo.lock");
    fs::copy(lock, root.join("Cargo.lock")).expect("copying the lock file");
    let target = root.join("target");
    (root, target)
}

fn package(name: &str, dependency: &str) -> String {
    format!(
        "[package]\nname = \"{name}\"\nversion = \"0.1.0\"\nedition = \"2021\"\n\
         publish = false\n\n[dependencies]\n{dependency}\n"
    )
}

/// `cargo «command»` on the workspace, offline and into `target`, then `args`.
fn cargo(root: &Path, target: &Path, command: &str, args: &[&str]) -> Output {
    Command::new(env::var_os("CARGO").unwrap_or_else(|| "cargo".into()))
        .current_dir(root)
        .args([command, "--offline", "--quiet", "--target-dir"])
        .arg(target)
        .args(args)
        .env_remove("RUSTFLAGS")
        .env_remove("CARGO_ENCODED_RUSTFLAGS")
        .output()
        .expect("cargo runs")
}

fn succeeded(what: &str, output: &Output) {
    assert!(
        output.status.success(),
        "{what} failed:\n{}{}",
        String::from_utf8_lossy(&output.stdout),
        String::from_utf8_lossy(&output.stderr)
    );
}

#[test]
fn renamed_and_reexported_runtimes_build_and_run() {
    let (root, target) = workspace();
    succeeded(
        "cargo build",
        &cargo(&root, &target, "build", &["--workspace"]),
    );
    for program in ["renamed", "app"] {
        let path = target
            .join("debug")
            .join(format!("{program}{}", env::consts::EXE_SUFFIX));
        succeeded(
            program,
            &Command::new(path).output().expect("the program runs"),
        );
    }
    let clippy = Command::new(env::var_os("CARGO").unwrap_or_else(|| "cargo".into()))
        .args(["clippy", "--version"])
        .output()
        .is_ok_and(|output| output.status.success());
    if !clippy {
        println!("note: no `cargo clippy`, so the crates are not checked by clippy");
        return;
    }
    let linted = cargo(
        &root,
        &target,
        "clippy",
        &[
            "--workspace",
            "--",
            "-D",
            "warnings",
            "-W",
            "clippy::pedantic",
        ],
    );
    succeeded("cargo clippy", &linted);
    let stderr = String::from_utf8_lossy(&linted.stderr);
    assert!(stderr.trim().is_empty(), "clippy printed:\n{stderr}");
}
