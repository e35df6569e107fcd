#include "copyfile.h"

#include "binarystl.h"
#include "objectfile.h"

namespace framepeek {

using namespace geomesh;

std::string copyname(const std::string& name)
{
    return "copy" + name;
}

Written saveobject(std::string name)
{
    return writeobject(copyname(name), 0);
}

Written savestl(const std::string& name)
{
    return writebinarystl(copyname(name), stlcopyheader, CornerBase::one);
}

Written stagecopy(OutFile& out, const std::string& name, bool stl)
{
    if (stl)
        return stagebinarystl(out, copyname(name), stlcopyheader, CornerBase::one);
    return stageobject(out, copyname(name), 0);
}

}  // namespace framepeek
