#include "copyfile.h"

#include "objectfile.h"

#include <iostream>

namespace framepeek {

std::string copyname(const std::string& name)
{
    return "copy" + name;
}

int saveobject(std::string name)
{
    const std::string copy = copyname(name);
    if (writeobject(copy, 0))
        return 1;
    std::cerr << "Warning : Cannot write " << copy << std::endl;
    return 0;
}

}  // namespace framepeek
