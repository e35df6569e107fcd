// The viewer's whole run: argument scan (or usage text), status line, load,
// composition. Returns the exit status: 0, or 1 after an error message.
#pragma once

#include <string>

namespace framepeek {

int run(int argc, char** argv);

}  // namespace framepeek
