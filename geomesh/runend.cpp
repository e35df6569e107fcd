#include "runend.h"

#include <iostream>
#include <new>

int fail(std::string_view message)
{
    std::cerr << message << std::endl;
    return 1;
}

int outofmemory()
{
    return fail("Error : Out of memory");
}

int endedrun(int (*steps)(int, char**), int argc, char** argv)
{
    int status;
    try {
        status = steps(argc, argv);
    } catch (const std::bad_alloc&) {
        status = outofmemory();
    }
    if (std::cout.flush())
        return status;
    return fail("Error : Cannot write standard output");
}
