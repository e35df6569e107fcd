// The two routes a file replacement (outfile.h) can take, for the tests
// that run each case on both: the unnamed file, and the named temporary
// that OutFileOptions::namedonly forces.
#pragma once

#include "outfile.h"

namespace replacement {

struct Route {
    const char* name;
    bool namedonly;  // the value OutFileOptions::namedonly takes for the route

    geomesh::OutFileOptions options() const
    {
        geomesh::OutFileOptions o;
        o.namedonly = namedonly;
        return o;
    }
};

inline constexpr Route routes[] = {{"unnamed file", false}, {"named temporary file", true}};

}  // namespace replacement
