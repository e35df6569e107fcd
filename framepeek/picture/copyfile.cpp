#include "copyfile.h"

#include "binarystl.h"
#include "objectfile.h"
#include "settings.h"

namespace framepeek {

using namespace geomesh;

std::string copyname(const std::string& name)
{
    return "copy" + name;
}

Written saveobject(std::string name)
{
    return writeobject(copyname(name), store, outputoptions);
}

Written savestl(const std::string& name)
{
    return writebinarystl(copyname(name), store, stlcopyheader, {}, outputoptions);
}

Written stagecopy(OutFile& out, const std::string& name, bool stl)
{
    if (stl)
        return stagebinarystl(out, copyname(name), store, stlcopyheader, {}, outputoptions);
    return stageobject(out, copyname(name), store, outputoptions);
}

}  // namespace framepeek
