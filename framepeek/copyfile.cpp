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
    switch (writeobject(copy, 0)) {
    case Written::whole:
        return 1;
    case Written::nomemory:
        return -1;
    case Written::failed:
        break;
    }
    std::cerr << "Warning : Cannot write " << copy << std::endl;
    return 0;
}

}  // namespace framepeek
