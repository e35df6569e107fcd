/*
 * Passes the store to the object writer under the copy's name.
 */
#include "copyfile.h"

#include "objectfile.h"

namespace framepeek {

std::string copyname(const std::string& name)
{
    return "copy" + name;
}

Written saveobject(std::string name)
{
    // The 0 leaves face numbers unshifted, as they already count from 1.
    return writeobject(copyname(name), 0);
}

}  // namespace framepeek
