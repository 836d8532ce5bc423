// The build script links the C++ runtime it was asked for and defines which
// one. Compiled against another, the derive would load with undefined
// symbols, which rustc reports only as a crate it cannot find; this stops
// the build with what to set instead. Include it after a standard header.
#pragma once

// clang-format off
#if defined(QUILLON_LINKS_LIBCXX) && !defined(_LIBCPP_VERSION)
#error "the C++ compiler does not use libc++, but the derive would link it (CXXSTDLIB=c++, or -stdlib=libc++ in CXX or CXXFLAGS): set CXXSTDLIB to the compiler's runtime (stdc++ for libstdc++), or add -stdlib=libc++ to CXXFLAGS"
#endif
#if defined(QUILLON_LINKS_LIBSTDCXX) && !defined(__GLIBCXX__)
#error "the C++ compiler does not use libstdc++, but the derive would link it: set CXXSTDLIB to the compiler's runtime (c++ for libc++), or add -stdlib=libstdc++ to CXXFLAGS"
#endif
// clang-format on
