// Which route each fast path of the two programs takes in this build: its
// own, or its plain twin, the simplest code that computes the same bytes.
// Every fast path has its twin beside it in the same file; a build
// configured with -DPLAIN_PATHS=ON (on by itself where the compiler has no
// SSE2) runs the twins everywhere in their place. Both builds must write
// the same bytes on every run, which makes the plain build the reference
// each fast path is held to as a whole, and the two builds' times the
// measure of what each fast path gains.
//
// Each fast path picks its route in one place, at its top, by one
// `if constexpr (plainpaths)`, so that both twins are compiled, and
// checked, in either build. Code that needs SSE2 instructions is compiled
// wherever the target has them (#ifdef __SSE2__, both builds on x86-64);
// its functions are declared everywhere, and named only in the branch a
// plain build discards.
#pragma once

namespace geomesh {
#ifdef PLAIN_PATHS
inline constexpr bool plainpaths = true;
#else
inline constexpr bool plainpaths = false;
#endif
}  // namespace geomesh

#ifndef PLAIN_PATHS
#if !defined(__SSE2__) || !defined(__x86_64__)
#error "the fast paths need x86-64 with SSE2; configure with -DPLAIN_PATHS=ON"
#endif
#endif
