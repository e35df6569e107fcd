// A general OBJ loader's time to read a file, for comparison with framepeek:
// tinyobjloader loads the file and prints what it found.
#include <tiny_obj_loader.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s file.obj\n", argv[0]);
        return 2;
    }
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, argv[1], nullptr, true);
    size_t faces = 0;
    for (const auto& s : shapes)
        faces += s.mesh.num_face_vertices.size();
    std::printf("%zu vertices, %zu faces\n", attrib.vertices.size() / 3, faces);
    return ok ? 0 : 1;
}
