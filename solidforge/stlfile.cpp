/*
 * Plans a mesh's facets first, then writes the planned ones as binary STL.
 */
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

Written writestl(const std::string& path, const Mesh& mesh, const OutFileOptions& options)
{
    // Declared outside the try, since the write below still reads its facets.
    FacetPlan plan;
    try {
        plan = planfacets(mesh);
    } catch (const std::bad_alloc&) {
        return Written::nomemory;
    }
    // `written`, not the size of `facets`, sets how many are passed.
    return writebinarystl(path, mesh, stlheader, {plan.facets.data(), plan.written}, options);
}

}  // namespace solidforge
