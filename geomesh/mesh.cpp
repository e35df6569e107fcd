#include "mesh.h"

#include <climits>
#include <new>

int verts = 0;
int faces = 0;
Vertex* vert = nullptr;
Face* face = nullptr;
int64_t storecap = INT_MAX;

bool allocstore(int64_t nverts, int64_t nfaces)
{
    freestore();
    if (nverts < 0 || nfaces < 0 || nverts > storecap || nfaces > storecap)
        return false;
    Vertex* v = new (std::nothrow) Vertex[nverts];
    Face* f = new (std::nothrow) Face[nfaces];
    if (!v || !f) {
        delete[] v;
        delete[] f;
        return false;
    }
    vert = v;
    face = f;
    verts = static_cast<int>(nverts);
    faces = static_cast<int>(nfaces);
    return true;
}

void freestore()
{
    delete[] vert;
    delete[] face;
    vert = nullptr;
    face = nullptr;
    verts = 0;
    faces = 0;
}
