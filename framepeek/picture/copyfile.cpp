/*
 * Writes the mesh out under copyname's name, either at once (saveobject, savestl) or in two steps:
 * stagecopy, then commitcopy. Between the steps, StagedCopy::open records that the temporary file
 * still has to be committed or aborted.
 */
#include "copyfile.h"

#include "binarystl.h"
#include "objectfile.h"

namespace framepeek {

using namespace geomesh;

std::string copyname(const std::string& name)
{
    return "copy" + name;
}

Written saveobject(const std::string& name, const Mesh& mesh, const OutFileOptions& options)
{
    return writeobject(copyname(name), mesh, options);
}

Written savestl(const std::string& name, const Mesh& mesh, const OutFileOptions& options)
{
    return writebinarystl(copyname(name), mesh, stlcopyheader, {}, options);
}

Written stagecopy(OutFile& out, const std::string& name, const Mesh& mesh, bool stl, const OutFileOptions& options)
{
    if (stl)
        return stagebinarystl(out, copyname(name), mesh, stlcopyheader, {}, options);
    return stageobject(out, copyname(name), mesh, options);
}

StagedCopy::~StagedCopy()
{
    if (open)
        outabort(out);
}

Written stagecopy(StagedCopy& copy, const std::string& name, const Mesh& mesh, bool stl, const OutFileOptions& options)
{
    const Written staged = stagecopy(copy.out, name, mesh, stl, options);
    // After any other result commitcopy does nothing and still returns whole, so a failed staging
    // shows only in the value returned here.
    copy.open = staged == Written::whole;
    return staged;
}

Written commitcopy(StagedCopy& copy)
{
    if (!copy.open)
        return Written::whole;
    // Cleared before the commit is tried, so that the destructor does not call outabort after
    // outcommit, even when the commit fails.
    copy.open = false;
    return outcommit(copy.out) ? Written::whole : Written::failed;
}

}  // namespace framepeek
