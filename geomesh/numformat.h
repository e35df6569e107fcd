// Numbers as the object file and the programs' messages print them.
#pragma once

// Room enough for any double or int these functions write. They may store
// scratch bytes past the end they return, never past `numformatmax` bytes
// from where they began.
constexpr int numformatmax = 32;

// Writes `v` as a text output stream's default notation (printf's %.6g): six
// significant digits, no trailing zeros, exponent form below 1e-4 and from
// 1e6 on, "-0" for negative zero, "inf"/"nan" as the C library prints them.
// Returns the end of what was written; no terminating NUL.
char* putdouble(char* p, double v);

// Writes `v` in decimal. Returns the end of what was written.
char* putint(char* p, int v);
