// The lesser and the greater of two finite doubles by plain comparison, for
// the boxes of -fit and -fill: inlined where fmin and fmax are library
// calls, and which of two equal zeros stays is fixed (the one seen first),
// where fmin and fmax leave it to the build. Neither box carries the sign
// of a zero bound into its result.
#pragma once

namespace framepeek {

inline double least(double a, double b)
{
    return b < a ? b : a;
}

inline double greatest(double a, double b)
{
    return b > a ? b : a;
}

}  // namespace framepeek
