#include "stlfile.h"

#include "binarystl.h"
#include "facetplan.h"
#include "mesh.h"

#include <new>

namespace solidforge {

static_assert(stlheader.size() <= 80 && !stlheader.starts_with("solid"));

bool stlname(const std::string& name)
{
    static constexpr char ending[] = ".stl";
    constexpr size_t len = sizeof ending - 1;
    if (name.size() < len)
        return false;
    for (size_t i = 0; i < len; ++i) {
        char ch = name[name.size() - len + i];
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        if (ch != ending[i])
            return false;
    }
    return true;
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
