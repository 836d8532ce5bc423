// Definitions that rustc parses and hands to the derive but rejects later:
// generic types whose bounds and fields do not type-check, forms that only
// checks after expansion refuse, and syntax behind feature gates. Each
// expansion must succeed (the one union's gives its error); what the
// compiler says afterwards does not matter.

mod generics {
    #[derive(quillon::Enum)]
    enum Lifetimes<'a, 'b: 'a + 'static> { A(&'a u8), B(&'b u8) }

    #[derive(quillon::Enum)]
    struct Everything<'a, T: Iterator<Item = &'a u8> + ?Sized + 'a, U = Vec<u8>, const N: usize = { 1 + 2 }, const M: bool = true>
    where
        T: for<'x> Fn(&'x u8) -> &'x u8,
        [u8; N * 2]: Copy,
        Option<U>: Clone,
        U: Iterator<Item: Copy>,
    {
        a: &'a T,
        b: [U; N],
    }

    #[derive(quillon::Enum)]
    struct Tuple<T>(T, Option<T>) where T: Copy;

    #[derive(quillon::Enum)]
    struct Unit<const N: usize> where [(); N]:;

    #[derive(quillon::Enum)]
    struct BoundForms<'a, 'b, T: Copy +, U:, V: 'a + ?Sized, W: (Copy) + (for<'x> Fn(&'x u8)), X: ::std::marker::Copy + self::Tr>(&'a T, &'b U, Box<V>, W, X)
    where
        'a: 'b + 'static,
        T: Tr<Assoc<'a> = u8> + Tr<Assoc: Copy>,
        T::Assoc: Copy,
        <T as Tr>::Assoc: Copy,
        for<'x> &'x T: Copy,
        U: Copy + ,;

    #[derive(quillon::Enum)]
    struct ConstArguments<const N: i32 = -1, const C: char = 'a'>(Foo<-1>, Foo<N>, Foo<{ N }>, Foo<'a'>, Foo<true>, Foo<{ -N * 2 }>);

    #[derive(quillon::Enum)]
    struct AttributedParameters<#[cfg(all())] T, #[allow(unused)] 'a, #[doc = "n"] const N: usize>(&'a T)
    where
        #[cfg(all())]
        T: Copy;

    #[derive(quillon::Enum)]
    union union<'a: , T: (?Sized) + 'a> where T: Copy { a: &'a T, b: <<<T as A>::B as C>::D as E>::F }

    #[derive(quillon::Enum)]
    struct MoreBounds<T: for<'a> Fn(&'a u8) -> &'a u8 + Send + ?Sized, U: AsyncFn() -> u8>(Box<T>, U)
    where
        for<'a> <T as Tr<'a>>::A: Copy,
        T: Tr<'static, A = u8, B: Copy, C = impl Copy>,
        [(); { 1 + 2 }]:;

    #[derive(quillon::Enum)]
    enum Nested<T: Into<Vec<Vec<u8>>>, U: Fn(T) -> Option<T>> { A(T), B { u: U } }
}

mod refused_after_expansion {
    #[derive(quillon::Enum)]
    enum VariantVisibility { pub A, pub(crate) B(pub bool) }

    #[derive(quillon::Enum)]
    struct ImplTrait { a: impl Copy, b: Vec<impl Iterator<Item = u8>> }

    #[derive(quillon::Enum)]
    struct Placeholder { a: _, b: Option<_> }

    #[derive(quillon::Enum)]
    enum DiscriminantsWithoutRepr { A(bool) = 1, B { x: bool } = 2 }

    #[derive(quillon::Enum)]
    struct Variadic(fn(u8, ...), unsafe extern "C" fn(...));

    #[derive(quillon::Enum)]
    struct Objects(Box<dyn ?Sized>, Box<dyn 'static>, Box<dyn Iterator<Item: Copy>>);

    #[derive(quillon::Enum)]
    struct InferredLength([u8; _]);

    // Refused after expansion: only names of this shape parse.
    #[derive(quillon::Enum)]
    struct ParameterNames(fn(mut x: u8), fn(&x: &u8), fn(&&x: &&u8), fn(x: u8, mut y: u8, _: u8, r#in: u8));

    #[derive(quillon::Enum)]
    struct SelfParameters(fn(self), fn(mut self), fn(&self), fn(&mut self), fn(&'static self, u8), fn(&'static mut self), fn(self: u8), fn(mut self: Box<u8>));

    #[derive(quillon::Enum)]
    struct EqualityPredicates<T, U>(T, U) where T == U, U = T, Vec<T> == Vec<U>;

    #[derive(quillon::Enum)]
    enum ClosureBinder { A = for<'a> |x: &'a u8| -> isize { 1 }, B = for<'a> move |_: &'a u8| 2 }

    #[derive(quillon::Enum)]
    struct PinnedReferences(&'static pin mut u8, &pin const u8);

    #[derive(quillon::Enum)]
    enum Closures { A = || -> Result<u8, u8> { Ok(1) }, B = |x: u8| -> Option<(u8, u8)> { None }, C = for<'a> |_: &'a u8| -> Vec<u8, u8> { 0 } }

    // `!=` after a cast's type is no macro invocation: `!` and `=` must not
    // be read as `u8!` and a body.
    #[derive(quillon::Enum)]
    pub enum CastThenNotEqual { A = X as u8 != |a: u8, b: u8| 0, B }

    // After a pointer type's `*const` the `<` still opens generics.
    #[derive(quillon::Enum)]
    enum CastThroughPointer { A = 0 as *const Pair<u8, u8> as isize, B }

    #[derive(quillon::Enum)]
    enum LeadingVert { A = if let | 1 = 1 { 1 } else { 0 }, B, C = match 1 { | 1 => 2, _ => 3 } }

    #[derive(quillon::Enum)]
    struct DefaultAfterGenerics { a: Vec<u8>= Vec::new(), b: Option<Vec<u8>>= None, c: u8=1, d: [u8; 2]=[0, 1] }

    macro_rules! pattern_names {
        ($p:pat, $q:pat_param) => {
            #[derive(quillon::Enum)]
            struct PatternFragments(fn($p: u8), fn(u8, $q: u8));
        };
    }
    pattern_names!(x, _);

    #[derive(quillon::Enum)]
    struct Capturing(impl Copy + use<>, impl use<'static> + Copy);

    #[derive(quillon::Enum)]
    enum AllDiscriminants { A = 1, B(u8) = 2, C { a: u8 } = 3 }
}

mod gated {
    #[derive(quillon::Enum)]
    struct DefaultValues { a: u8 = 3, b: bool = !false, c: Option<u8> = None::<u8> }

    #[derive(quillon::Enum)]
    enum VariantDefaults { A { a: u8 = 1 + 2, b: bool } }

    #[derive(quillon::Enum)]
    struct UnsafeFields { unsafe a: u8, pub unsafe b: bool }

    #[derive(quillon::Enum)]
    struct Never(Option<!>, Result<u8, !>);

    #[derive(quillon::Enum)]
    struct Bounds<T: ?Sized + !Copy + const Clone + ~const Default + async Fn()>(T);

    #[derive(quillon::Enum)]
    struct ReturnTypeNotation<T: Iterator<next(..): Send>>(T)
    where
        T::next(..): Send,
        <T as Iterator>::next(..): Send;

    #[derive(quillon::Enum)]
    struct AssocConstEquality<T: Tr<N = 3, M = { 1 + 2 }>>(T);

    #[derive(quillon::Enum)]
    struct UnsafeBinder(unsafe<'a> &'a u8, Option<unsafe<'a, 'b> fn(&'a u8, &'b u8)>);

    #[derive(quillon::Enum)]
    struct NewConstBounds<T: [const] Clone>(T);

    #[derive(quillon::Enum)]
    enum UnsafeVariantFields { A { unsafe a: u8, b: u8 = 2 } }
}
