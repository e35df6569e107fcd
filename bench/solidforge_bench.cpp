// Building and writing the biggest gear users make: 20,000 teeth, 62 layers,
// 5,040,000 vertices and 10,080,000 faces.
#include "builders.h"
#include "facetext.h"
#include "mesh.h"
#include "numformat.h"
#include "objectfile.h"
#include "settings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace geomesh;

using namespace solidforge;

namespace {

Settings referencegear()
{
    Settings s;
    s.w = 200;
    s.d = 200;
    s.h = 50;
    s.teeth = 20000;
    s.facv = 62;
    s.shaft = 20;
    return s;
}

void BM_BuildGear(benchmark::State& state)
{
    const Settings s = referencegear();
    for (auto _ : state) {
        Built built = mkgear(s);
        benchmark::DoNotOptimize(built.mesh.vertices);
    }
    state.counters["faces/s"] = benchmark::Counter(10080000.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WriteGear(benchmark::State& state)
{
    const Built built = mkgear(referencegear());
    const std::string path = std::filesystem::temp_directory_path() / ("gearbench." + std::to_string(getpid()) + ".obj");
    for (auto _ : state)
        writeobject(path, built.mesh);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_BuildGear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteGear)->Unit(benchmark::kMillisecond);

namespace {

// The line texts alone, on the gear's own coordinates and faces, by the
// routes the writer takes: putdouble3 for the vertex lines of a mesh
// without a period (every copy the viewer writes), and the face lines'
// text, stepped corners and index table, as both programs write them. In
// a PLAIN_PATHS build each times its plain twin.
void BM_FormatCoordinates(benchmark::State& state)
{
    const Built built = mkgear(referencegear());
    const Mesh& mesh = built.mesh;
    char buf[64];
    for (auto _ : state) {
        for (int i = 0; i < mesh.vertexcount; ++i)
            benchmark::DoNotOptimize(putdouble3(buf, mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z));
    }
    state.SetItemsProcessed(state.iterations() * mesh.vertexcount * 3);
}

void BM_FormatIndices(benchmark::State& state)
{
    const Built built = mkgear(referencegear());
    const Mesh& mesh = built.mesh;
    char buf[64];
    std::unique_ptr<IndexText> indices(new IndexText);
    CornerText corners;
    for (auto _ : state) {
        for (int i = 0; i < mesh.facecount; ++i)
            benchmark::DoNotOptimize(putfaceline(buf, corners, indices->slots, mesh.faces[i], i));
    }
    state.SetItemsProcessed(state.iterations() * mesh.facecount * 3);
}

}  // namespace

BENCHMARK(BM_FormatCoordinates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatIndices)->Unit(benchmark::kMillisecond);
