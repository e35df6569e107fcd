// The two routes a file replacement (outfile.h) can take, for the tests
// that run each case on both: the unnamed file, and the named temporary
// that outfilenamedonly forces.
#pragma once

namespace replacement {

struct Route {
    const char* name;
    bool namedonly;  // the value outfilenamedonly takes for the route
};

inline constexpr Route routes[] = {{"unnamed file", false}, {"named temporary file", true}};

}  // namespace replacement
