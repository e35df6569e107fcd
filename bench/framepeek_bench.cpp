// Loading, drawing and writing the biggest gear users make (20,000 teeth,
// 62 layers: 5,040,000 vertices, 10,080,000 faces, an object file of about
// 390 MB), stage by stage. The file is made once by the built solidforge.
#include "copyfile.h"
#include "driver.h"
#include "loader.h"
#include "mesh.h"
#include "raster.h"
#include "scene.h"
#include "settings.h"
#include "shade.h"
#include "shrink.h"
#include "view.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

using namespace framepeek;

namespace {

const std::string folder = std::filesystem::temp_directory_path() / ("framepeekbench." + std::to_string(getpid()));

const std::string& gearfile()
{
    static const std::string path = [] {
        std::filesystem::create_directories(folder);
        std::string command = "cd '" + folder + "' && '" SOLIDFORGE_BIN "' gear -w 200 -d 200 -h 50 -t 20000 -fv 62 -s 20 > /dev/null";
        if (std::system(command.c_str()) != 0)
            std::abort();
        std::atexit([] { std::filesystem::remove_all(folder); });
        return folder + "/gear.obj";
    }();
    return path;
}

// The second reference mesh, a height field whose coordinates never repeat,
// as bench/compare makes it with bench/terrain; read where the environment's
// TERRAIN_OBJ names it (default /tmp/pf/terrain.obj), never written.
std::string terrainfile()
{
    const char* named = std::getenv("TERRAIN_OBJ");
    return named ? named : "/tmp/pf/terrain.obj";
}

// A mesh loaded as a quiet run loads it, and a frame to draw it in.
struct Loaded {
    Settings settings;
    Model model;
    Frame frame = newframe();
};

Settings quietly(const std::string& path, int rendertype = 1)
{
    Settings settings;
    settings.filename = path;
    settings.quiet = true;
    settings.rendertype = rendertype;
    return settings;
}

// Heap-held: the benchmarks keep it for as long as they run.
std::unique_ptr<Loaded> loaded(const std::string& path, int rendertype = 1)
{
    auto l = std::make_unique<Loaded>();
    l->settings = quietly(path, rendertype);
    loadmodel(l->settings, l->model);
    return l;
}

void BM_Load(benchmark::State& state)
{
    const Settings settings = quietly(gearfile());
    for (auto _ : state) {
        Model model;
        loadmodel(settings, model);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(gearfile())));
}

// The gear's points as the loader reads them, before the view turns them:
// the three numbers of every "v" line, by strtod as atof reads them.
const std::vector<Vertex>& gearpoints()
{
    static const std::vector<Vertex> points = [] {
        std::vector<Vertex> read;
        std::ifstream in(gearfile());
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, 2, "v ") != 0)
                continue;
            char* p = line.data() + 2;
            Vertex v;
            v.x = std::strtod(p, &p);
            v.y = std::strtod(p, &p);
            v.z = std::strtod(p, &p);
            read.push_back(v);
        }
        return read;
    }();
    return points;
}

// The whole-store turn the load ends with (viewturn), over the points as
// read, copied afresh, untimed, before each turn.
void BM_Turn(benchmark::State& state)
{
    const std::vector<Vertex>& read = gearpoints();
    std::vector<Vertex> points(read.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(read.begin(), read.end(), points.begin());
        state.ResumeTiming();
        viewturn(View(), points.data(), static_cast<int>(points.size()));
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(read.size()));
}

void BM_DrawMarkers(benchmark::State& state)
{
    const auto l = loaded(gearfile(), 2);
    for (auto _ : state)
        drawmarkers(l->frame, l->model.mesh);
    state.SetItemsProcessed(state.iterations() * l->model.mesh.vertexcount);
}

void BM_DrawFaces(benchmark::State& state)
{
    const auto l = loaded(gearfile(), 2);
    for (auto _ : state)
        drawfaces(l->frame, l->model.mesh, 2);
    state.SetItemsProcessed(state.iterations() * l->model.mesh.facecount);
}

// The shaded view of the same gear and of the terrain, beside the outline
// of each: -shade's fill, and with -wire its visible edges.
void drawshadedview(benchmark::State& state, const std::string& path, bool edges)
{
    const auto l = loaded(path);
    const Colour& front = *findcolour(edges ? "slate" : "silver");
    const Colour& back = *findcolour("silver");
    for (auto _ : state)
        benchmark::DoNotOptimize(drawshaded(l->frame, l->model.mesh, front, back, edges));
    state.SetItemsProcessed(state.iterations() * l->model.mesh.facecount);
}

void BM_DrawShaded(benchmark::State& state)
{
    drawshadedview(state, gearfile(), false);
}

void BM_DrawShadedWire(benchmark::State& state)
{
    drawshadedview(state, gearfile(), true);
}

void BM_DrawFacesTerrain(benchmark::State& state)
{
    if (!std::filesystem::exists(terrainfile())) {
        state.SkipWithError("no terrain mesh: run bench/terrain and set TERRAIN_OBJ");
        return;
    }
    const auto l = loaded(terrainfile(), 2);
    for (auto _ : state)
        drawfaces(l->frame, l->model.mesh, 2);
    state.SetItemsProcessed(state.iterations() * l->model.mesh.facecount);
}

void BM_DrawShadedTerrain(benchmark::State& state)
{
    if (!std::filesystem::exists(terrainfile())) {
        state.SkipWithError("no terrain mesh: run bench/terrain and set TERRAIN_OBJ");
        return;
    }
    drawshadedview(state, terrainfile(), false);
}

// The outline of a triangle whose corners lie `reach` units out. A line is
// cut to the frame on its computed steps, so the far triangle of
// BM_FarTriangle, 2e15 units out, costs about what BM_FrameTriangle's, 30
// units out, does; stepping the far one whole would take days.
void drawtriangle(benchmark::State& state, double reach)
{
    Frame frame = newframe();
    const double r = reach;
    for (auto _ : state)
        drawpoly(frame, -r, -0.6 * r, r, r, 0.3 * r, -r, "red");
    state.SetItemsProcessed(state.iterations());
}

void BM_FarTriangle(benchmark::State& state)
{
    drawtriangle(state, 2e15);
}

void BM_FrameTriangle(benchmark::State& state)
{
    drawtriangle(state, 30);
}

// The copy's name is "copy" in front of the whole input name, so the copy
// is written from inside the folder.
void writecopy(benchmark::State& state, const std::string& path, const std::string& name)
{
    const auto l = loaded(path, 2);
    OutFileOptions options;
    options.keep = l->model.input;
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    for (auto _ : state)
        saveobject(name, l->model.mesh, options);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size("copy" + name)));
    std::filesystem::current_path(home);
}

void BM_WriteCopy(benchmark::State& state)
{
    writecopy(state, gearfile(), "gear.obj");
}

void BM_WriteCopyTerrain(benchmark::State& state)
{
    gearfile();  // makes the folder the copy is written in
    if (!std::filesystem::exists(terrainfile())) {
        state.SkipWithError("no terrain mesh: run bench/terrain and set TERRAIN_OBJ");
        return;
    }
    writecopy(state, terrainfile(), "terrain.obj");
}

// A thumbnail's reduction under -clear: a frame of a round model in shades
// of its ramp over the cream background, to 256 x 192.
std::vector<unsigned char> roundmodelframe()
{
    std::vector<unsigned char> frame(framewidth * frameheight * 3);
    for (int y = 0; y < frameheight; ++y) {
        for (int x = 0; x < framewidth; ++x) {
            unsigned char* px = &frame[(static_cast<size_t>(y) * framewidth + x) * 3];
            const int dx = x - framewidth / 2, dy = y - frameheight / 2;
            const bool inside = dx * dx + dy * dy < 280 * 280;
            const int shade = 48 + (x * 7 + y * 3) % 176;
            px[0] = inside ? shade : background.r;
            px[1] = inside ? shade : background.g;
            px[2] = inside ? shade : background.b;
        }
    }
    return frame;
}

void BM_ShrinkClear(benchmark::State& state)
{
    const std::vector<unsigned char> frame = roundmodelframe();
    const ImageSize size = shrunksize(256);
    std::vector<unsigned char> out(static_cast<size_t>(size.width) * size.height * 4);
    for (auto _ : state) {
        shrinkclear(frame.data(), background, size, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMarkers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawShaded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawShadedWire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFacesTerrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawShadedTerrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarTriangle);
BENCHMARK(BM_FrameTriangle);
BENCHMARK(BM_ShrinkClear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCopyTerrain)->Unit(benchmark::kMillisecond);
