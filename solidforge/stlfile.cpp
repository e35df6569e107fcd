#include "stlfile.h"

#include "binarystl.h"
#include "facetplan.h"
#include "fileending.h"
#include "mesh.h"

#include <new>

namespace solidforge {

using namespace geomesh;

static_assert(stlheader.size() <= 80 && !stlheader.starts_with("solid"));

bool stlname(const std::string& name)
{
    return endsinnocase(name, ".stl");
}

Written writestl(const std::string& path)
{
    FacetPlan plan;
    try {
        plan = planfacets(vert, face, faces);
    } catch (const std::bad_alloc&) {
        return Written::nomemory;
    }
    return writebinarystl(path, stlheader, CornerBase::zero, {plan.facets.data(), plan.written});
}

}  // namespace solidforge
