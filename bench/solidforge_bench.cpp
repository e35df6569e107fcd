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

void referencegear()
{
    w = 200;
    d = 200;
    h = 50;
    teeth = 20000;
    facv = 62;
    shaft = 20;
}

void BM_BuildGear(benchmark::State& state)
{
    referencegear();
    for (auto _ : state) {
        mkgear();
        benchmark::DoNotOptimize(vert);
        freestore();
    }
    state.counters["faces/s"] = benchmark::Counter(10080000.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WriteGear(benchmark::State& state)
{
    referencegear();
    mkgear();
    const std::string path = std::filesystem::temp_directory_path() / ("gearbench." + std::to_string(getpid()) + ".obj");
    for (auto _ : state)
        writeobject(path, 1);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
    std::remove(path.c_str());
    freestore();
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
    referencegear();
    mkgear();
    char buf[64];
    for (auto _ : state) {
        for (int i = 0; i < verts; ++i)
            benchmark::DoNotOptimize(putdouble3(buf, vert[i].x, vert[i].y, vert[i].z));
    }
    state.SetItemsProcessed(state.iterations() * verts * 3);
    freestore();
}

void BM_FormatIndices(benchmark::State& state)
{
    referencegear();
    mkgear();
    char buf[64];
    std::unique_ptr<IndexText> indices(new IndexText);
    CornerText corners;
    for (auto _ : state) {
        for (int i = 0; i < faces; ++i)
            benchmark::DoNotOptimize(putfaceline(buf, corners, indices->slots, face[i], 1, i));
    }
    state.SetItemsProcessed(state.iterations() * faces * 3);
    freestore();
}

}  // namespace

BENCHMARK(BM_FormatCoordinates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatIndices)->Unit(benchmark::kMillisecond);
