// The shaded view's bounds on hostile files (shadebounds.h), run by the
// program itself: a file one byte short of what its store or its outline
// work needs ends with the error line, exit 1, and neither picture nor copy
// written over the old ones; the same file one byte longer draws, and draws
// the picture it draws with room to spare. Each bound is found from its
// formula, the outline work by drawing the file in-process.
#include "driver.h"
#include "loader.h"
#include "mesh.h"
#include "raster.h"
#include "settings.h"
#include "shade.h"
#include "shadebounds.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace framepeek;

namespace {

const std::string viewer = FRAMEPEEK_BIN;

// Every angle 0 and no perspective: the points are drawn as the file has
// them, three pixels a unit.
const std::vector<std::string> flat = {"-z", "0", "-x", "0", "-y", "0", "-p", "0"};

// Exactly `bytes` bytes of comment lines, which count nothing; none longer
// than 1000 bytes, so that a pipe holds each as it came.
std::string padding(int64_t bytes)
{
    std::string text;
    auto comment = [&text](int64_t length) {  // built a piece a statement: GCC 12 warns falsely otherwise
        text += '#';
        text.append(static_cast<size_t>(length - 2), 'x');
        text += '\n';
    };
    for (; bytes >= 1000; bytes -= 1000)
        comment(1000);
    if (bytes == 1)
        text += '\n';
    else if (bytes > 1)
        comment(bytes);
    return text;
}

// The least padding after `body` that the store bound lets through: the
// store of `nverts` and `nfaces` at most meshbase + meshperbyte times the
// input's bytes (a pipe's bytes held count only against the ceiling).
int64_t storepadding(const std::string& body, int64_t nverts, int64_t nfaces)
{
    using namespace shadebounds;
    const int64_t over = storebytes(nverts, nfaces) - meshbase - meshperbyte * static_cast<int64_t>(body.size());
    EXPECT_GT(over, 0) << "the body alone must be past the bound";
    return (over + meshperbyte - 1) / meshperbyte;
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    text.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct Outcome {
    RunResult result;
    bool picture;  // the picture is not the old one's
    bool copy;     // the copy is not the old one's
    std::string image;
    std::vector<std::string> files;  // in the folder afterwards
};

// framepeek on `text` as model.obj (from a pipe on standard input when
// `piped`), over an old picture and copy.
Outcome shaded(const std::string& text, const std::vector<std::string>& options, bool piped)
{
    TempDir dir;
    writetext(dir / "model.obj", text);
    writetext(dir / "model.ppm", "old picture");
    writetext(dir / "copymodel.obj", "old copy");
    std::vector<std::string> args = flat;
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"-q", "-shade"});
    Outcome o;
    if (piped) {
        std::string line = "exec '" + viewer + "'";
        for (const std::string& a : args)
            line += " '" + a + "'";
        o.result = run("/bin/sh", {"-c", "cat model.obj | " + line + " -nocopy -f /dev/stdin -o model.ppm"}, dir.path);
    } else {
        args.insert(args.end(), {"-f", "model.obj"});
        o.result = run(viewer, args, dir.path);
    }
    o.image = readfile(dir / "model.ppm");
    o.picture = o.image != "old picture";
    o.copy = readfile(dir / "copymodel.obj") != "old copy";
    o.files = listdir(dir.path);
    return o;
}

// Past the bound by a byte, at it, and far inside it.
void expectbound(const std::string& body, int64_t least, const std::vector<std::string>& options, bool piped,
                 const std::string& name)
{
    const Outcome refused = shaded(body + padding(least - 1), options, piped);
    EXPECT_EQ(refused.result.status, 1);
    EXPECT_EQ(refused.result.err, "Error : Too much to shade in " + name + "\n");
    EXPECT_EQ(refused.result.out, "");
    EXPECT_FALSE(refused.picture);
    EXPECT_FALSE(refused.copy);
    EXPECT_EQ(refused.files, (std::vector<std::string>{"copymodel.obj", "model.obj", "model.ppm"}));

    const Outcome drawn = shaded(body + padding(least), options, piped);
    EXPECT_EQ(drawn.result.status, 0) << drawn.result.err;
    EXPECT_EQ(drawn.result.err, "");
    EXPECT_TRUE(drawn.picture);
    EXPECT_EQ(drawn.copy, !piped);
    const Outcome roomy = shaded(body + padding(least + 100000), options, piped);
    EXPECT_EQ(roomy.result.status, 0);
    EXPECT_TRUE(drawn.image == roomy.image) << "the bound changed the picture";
}

// 1,200,000 vertex lines of no numbers: counted, so given room in the
// store, but filled into no record.
std::string emptyvertices()
{
    return repeated("v\n", 1200000);
}

// Four corners, then one face line of 2,400,001 corners, which fans into
// 2,399,999 triangles of a
// hundredth of a unit, which fill next to nothing.
std::string tinyfan()
{
    return "v 0 0 0\nv 0.01 0 0\nv 0 0.01 0\nv 0.01 0.01 0\nf 1" + repeated(" 2 3", 1200000) + "\n";
}

// Triangles that cover the whole frame, enough for the filling's budget to
// cut, then `crossing` triangles whose edges cross the frame: outlined, at
// about 2,400 units of outline work each.
std::string cutthenoutlined(int crossing)
{
    std::string text = "v -1500 -1500 0\nv 4500 -1500 0\nv -1500 4500 0\nv -150 -90 0\nv 150 -80 0\nv -10 95 0\n";
    text += repeated("f 1 2 3\n", 300);
    text += repeated("f 4 5 6\n", crossing);
    return text;
}

// The outline work that drawing `text` under `options` takes, with no bound
// in the way.
int64_t outlinework(const std::string& text, bool wire)
{
    TempDir dir;
    writetext(dir / "model.obj", text);
    Settings settings;
    settings.filename = dir / "model.obj";
    settings.quiet = true;
    settings.view = {0, 0, 0, 0};
    settings.shade = true;
    Model model;
    EXPECT_EQ(loadmodel(settings, model), Load::done);
    Frame frame = newframe();
    const ShadeWork work =
        drawshaded(frame, model.mesh, *findcolour("slate"), *findcolour("silver"), wire, int64_t{1} << 40);
    EXPECT_FALSE(work.overrun);
    return work.outlined;
}

}  // namespace

// The store bound, checked on the counts before the store is allocated:
// 24 bytes a vertex and 16 a triangle against meshbase and meshperbyte
// bytes for each byte of input, from a file or from a pipe.
TEST(ShadeBounds, AStorePastItsBoundIsNeverAllocated)
{
    struct Case {
        const char* name;
        std::string body;
        int64_t nverts, nfaces;
        std::vector<std::string> options;
        bool piped;
    };
    const Case cases[] = {
        {"vertex lines of two bytes", emptyvertices(), 1200000, 0, {}, false},
        {"vertex lines of two bytes, from a pipe", emptyvertices(), 1200000, 0, {}, true},
        {"-std: a face line of two bytes a triangle", tinyfan(), 4, 2399999, {"-std"}, false},
        {"-std -fit -yup -size: the thumbnailer's options", tinyfan(), 4, 2399999, {"-std", "-fit", "-yup", "-size", "64"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectbound(c.body, storepadding(c.body, c.nverts, c.nfaces), c.options, c.piped,
                    c.piped ? "/dev/stdin" : "model.obj");
    }
}

// The outline work after the filling: one unit a byte of the input beyond
// outlinebase, its threshold found by drawing the file with no bound.
TEST(ShadeBounds, OutlinesPastTheirBoundEndTheRun)
{
    struct Case {
        const char* name;
        std::string body;
        bool wire;
    };
    const Case cases[] = {
        {"faces after the filling's cut", cutthenoutlined(2500), false},
        {"the same in the wire view", cutthenoutlined(2500), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t work = outlinework(c.body, c.wire);
        const int64_t least = work - shadebounds::outlinebase - static_cast<int64_t>(c.body.size());
        ASSERT_GT(least, 1) << "the body alone must be past the bound";
        expectbound(c.body, least, c.wire ? std::vector<std::string>{"-wire"} : std::vector<std::string>{}, false,
                    "model.obj");
    }
}

// Without -shade nothing is bounded: the outline view draws every face of
// the same files.
TEST(ShadeBounds, TheOutlineViewKeepsNoBound)
{
    for (const std::string& text : {tinyfan(), cutthenoutlined(2500)}) {
        TempDir dir;
        writetext(dir / "model.obj", text);
        std::vector<std::string> args = flat;
        args.insert(args.end(), {"-q", "-std", "-f", "model.obj"});
        const RunResult r = run(viewer, args, dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(exists(dir / "model.ppm"));
    }
}

// The store bound's edges, where no run of the program reaches them in a
// test's time: the ceiling, a pipe's bytes held beside the store, and the
// counts past what the products could hold.
TEST(ShadeBoundsFormula, TheStoreFitsUpToEachEdgeAndNoFurther)
{
    using namespace shadebounds;
    constexpr int64_t ceilingverts = meshceiling / 24;
    constexpr int64_t huge = int64_t{1} << 40;  // bytes of input that leave only the ceiling
    struct Case {
        const char* name;
        int64_t nverts, nfaces, held, inputbytes;
        bool fits;
    };
    const Case cases[] = {
        {"nothing, from nothing", 0, 0, 0, 0, true},
        {"the base alone", 0, meshbase / 16, 0, 0, true},
        {"a face past the base", 0, meshbase / 16 + 1, 0, 0, false},
        {"the base and two bytes of store a byte", 0, (meshbase + 2 * 1600) / 16, 0, 1600, true},
        {"a face more", 0, (meshbase + 2 * 1600) / 16 + 1, 0, 1600, false},
        {"the bytes held count only against the ceiling", 0, (meshbase + 2 * 1600) / 16, 1600, 1600, true},
        {"at the ceiling", ceilingverts, 0, 0, huge, true},
        {"a vertex past the ceiling", ceilingverts + 1, 0, 0, huge, false},
        {"at the ceiling with a pipe's bytes", ceilingverts - 1, 0, 24, huge, true},
        {"past it with them", ceilingverts, 0, 1, huge, false},
        {"counts no store could hold", int64_t{1} << 62, int64_t{1} << 62, 0, huge, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(meshfits(c.nverts, c.nfaces, c.held, c.inputbytes), c.fits);
    }
}
