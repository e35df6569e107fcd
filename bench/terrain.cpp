// The second reference mesh of bench/compare: a dense height field whose
// coordinates never repeat. A generated gear repeats its (x, y) on every ring,
// so anything keyed on that period flatters it; here every point is moved off
// its lattice place by its own pseudo-random amount, in x and in y, so no two
// points share an (x, y) and no run of points repeats the one before.
//
// 2000 x 2520 points, two triangles per cell: 5,040,000 vertices and
// 10,070,962 faces, about 390 MB, the size of the reference gear. The model
// spans about 158 x 200 units around the origin, the gear's size, so it draws
// sensibly in framepeek's default view.
//
// Usage: terrain [FILE [COLUMNS ROWS]]   (default terrain.obj, 2000 x 2520)
//
// A smaller grid spans the same area with a coarser lattice, for checks that
// need the same kind of mesh in less time.
//
// Every run writes the same bytes: the jitter comes from a fixed seed, and the
// heights use nothing but + - * /, which IEEE arithmetic rounds the same way
// everywhere (no libm call whose last bit could differ between machines).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace {

struct Grid {
    int columns = 2000;       // points along x
    int rows = 2520;          // points along y
    double step = 0.0794;     // lattice spacing, model units
    double jitter = 0.3;      // largest move off the lattice, in steps; below 0.5
                              // so that neighbours never swap and no cell folds
    double roughness = 0.25;  // largest height noise, model units
};

// A hill of height `height` at (x, y), falling off as 1 / (1 + d^2 / r^2).
struct Hill {
    double x;
    double y;
    double radius;
    double height;
};

const Hill hills[] = {
    {-40.0, -55.0, 30.0, 18.0},
    {35.0, -20.0, 22.0, 14.0},
    {-15.0, 40.0, 35.0, -12.0},
    {50.0, 60.0, 18.0, 20.0},
    {0.0, 0.0, 60.0, 6.0},
    {-60.0, 75.0, 15.0, 9.0},
};

// splitmix64: small, fast, and fully specified, so the sequence is the same on
// every compiler and library (std::uniform_real_distribution is not).
struct Random {
    uint64_t state = 0x5eed2000u;

    // A double in [-1, 1).
    double next()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1p-52 - 1.0;
    }
};

// Buffered output with one error check at the end.
struct Output {
    std::FILE* file;
    std::vector<char> buffer = std::vector<char>(1 << 20);
    size_t used = 0;
    bool failed = false;

    void flush()
    {
        if (used && std::fwrite(buffer.data(), 1, used, file) != used)
            failed = true;
        used = 0;
    }

    // Room for one line; every line is far shorter than 128 bytes.
    char* line()
    {
        if (buffer.size() - used < 128)
            flush();
        return buffer.data() + used;
    }

    void done(const char* end) { used = static_cast<size_t>(end - buffer.data()); }
};

double height(double x, double y)
{
    double z = 0.0;
    for (const Hill& h : hills) {
        double dx = x - h.x;
        double dy = y - h.y;
        z += h.height / (1.0 + (dx * dx + dy * dy) / (h.radius * h.radius));
    }
    return z;
}

// Six significant digits, as printf's %.6g writes them.
char* putdouble(char* p, double v)
{
    return std::to_chars(p, p + 32, v, std::chars_format::general, 6).ptr;
}

char* putint(char* p, int v)
{
    return std::to_chars(p, p + 16, v).ptr;
}

void writevertices(Output& out, const Grid& g)
{
    Random random;
    double x0 = -0.5 * g.step * (g.columns - 1);
    double y0 = -0.5 * g.step * (g.rows - 1);
    for (int j = 0; j < g.rows; ++j) {
        for (int i = 0; i < g.columns; ++i) {
            double x = x0 + g.step * (i + g.jitter * random.next());
            double y = y0 + g.step * (j + g.jitter * random.next());
            double z = height(x, y) + g.roughness * random.next();
            char* p = out.line();
            *p++ = 'v';
            *p++ = ' ';
            p = putdouble(p, x);
            *p++ = ' ';
            p = putdouble(p, y);
            *p++ = ' ';
            p = putdouble(p, z);
            *p++ = '\n';
            out.done(p);
        }
    }
}

void writeface(Output& out, int a, int b, int c)
{
    char* p = out.line();
    *p++ = 'f';
    *p++ = ' ';
    p = putint(p, a);
    *p++ = ' ';
    p = putint(p, b);
    *p++ = ' ';
    p = putint(p, c);
    *p++ = '\n';
    out.done(p);
}

// Two triangles per cell, counter-clockwise seen from above.
void writefaces(Output& out, const Grid& g)
{
    for (int j = 0; j + 1 < g.rows; ++j) {
        for (int i = 0; i + 1 < g.columns; ++i) {
            int corner = j * g.columns + i + 1;  // the file's numbers start at 1
            int above = corner + g.columns;
            writeface(out, corner, corner + 1, above + 1);
            writeface(out, corner, above + 1, above);
        }
    }
}

}  // namespace

// The grid's size from the command line, the lattice spacing scaled so that
// the mesh spans the same area.
bool sized(Grid& grid, const char* columns, const char* rows)
{
    int c = 0, r = 0;
    auto whole = [](const char* text, int& v) {
        const char* end = text + std::strlen(text);
        auto [at, error] = std::from_chars(text, end, v);
        return error == std::errc() && at == end && v >= 2 && v <= 100000;
    };
    if (!whole(columns, c) || !whole(rows, r))
        return false;
    grid.step *= static_cast<double>(grid.columns) / c;
    grid.columns = c;
    grid.rows = r;
    return true;
}

int main(int argc, char** argv)
{
    Grid grid;
    if (argc > 4 || argc == 3 || (argc == 4 && !sized(grid, argv[2], argv[3]))) {
        std::fprintf(stderr, "usage: %s [FILE [COLUMNS ROWS]]\n", argv[0]);
        return 2;
    }
    const char* name = argc >= 2 ? argv[1] : "terrain.obj";
    std::FILE* file = std::fopen(name, "wb");
    if (!file) {
        std::perror(name);
        return 1;
    }
    Output out{file};
    writevertices(out, grid);
    writefaces(out, grid);
    out.flush();
    if (std::fclose(file) != 0 || out.failed) {
        std::fprintf(stderr, "%s: write failed\n", name);
        return 1;
    }
    return 0;
}
