// Where framepeek's picture goes and in what form, from the built program
// in a temporary folder: -o with PPM and PNG names, -nocopy, -size, and the
// values a run refuses before it reads or writes anything. PNG files are
// read back through libpng and compared pixel for pixel with the PPM of
// the same run, never by their compressed bytes.
#include "pngread.h"
#include "raster.h"
#include "shrink.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace framepeek;

namespace {

const std::string viewer = FRAMEPEEK_BIN;
const std::string solidforge = SOLIDFORGE_BIN;
const std::vector<std::string> roadgear = {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"};
const std::string gearlines = "gear.obj : Rotate Z 45 X 33 Y 0 Type 2\n120 vertices, 240 faces found.\n";

void makegear(const TempDir& dir)
{
    ASSERT_EQ(run(solidforge, roadgear, dir.path).status, 0);
}

// A picture file's pixels, by its name's rule.
Decoded picture(const std::string& path, bool png)
{
    const std::string bytes = readfile(path);
    return png ? decodepng(bytes) : decodeppm(bytes);
}

// The picture of a run with `args` in a fresh folder, written to `name`.
Decoded picturefrom(const std::vector<std::string>& args, const std::string& name, bool png,
                    const std::string& fixture = "")
{
    TempDir dir;
    makegear(dir);
    if (!fixture.empty())
        writetext(dir / fixture, readfile(std::string(FIXTURES) + "/" + fixture));
    std::vector<std::string> all = args;
    all.insert(all.end(), {"-o", name});
    EXPECT_EQ(run(viewer, all, dir.path).status, 0);
    return picture(dir / name, png);
}

// The gear's wire picture as a run without the new options writes it.
std::string gearpicture()
{
    TempDir dir;
    makegear(dir);
    EXPECT_EQ(run(viewer, {"-f", "gear.obj", "-wire"}, dir.path).status, 0);
    return readfile(dir / "gear.ppm");
}

// Every file in the folder and below, by its path, with its bytes.
std::map<std::string, std::string> tree(const std::string& dir, const std::string& under = "")
{
    std::map<std::string, std::string> files;
    for (const std::string& name : listdir(dir + "/" + under)) {
        const std::string path = under.empty() ? name : under + "/" + name;
        struct stat st;
        lstat((dir + "/" + path).c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            files[path + "/"] = "";
            files.merge(tree(dir, path));
        } else {
            files[path] = readfile(dir + "/" + path);
        }
    }
    return files;
}

}  // namespace

// The same picture wherever it goes: a PPM name gets the bytes that the
// name derived from the input gets, a PNG name the same pixels.
TEST(PictureFile, WhereThePictureGoes)
{
    const std::string wire = gearpicture();
    const Decoded pixels = decodeppm(wire);
    ASSERT_TRUE(pixels.ok);
    struct Case {
        const char* name;
        std::vector<std::string> args;   // after -f gear.obj -wire
        std::vector<std::string> files;  // besides the folder pics/, sorted
        std::string picture;
        bool png;
    };
    const Case cases[] = {
        {"-o a PPM in another folder", {"-o", "pics/wire.ppm"}, {"copygear.obj", "gear.obj", "pics/wire.ppm"}, "pics/wire.ppm", false},
        {"-o a PNG", {"-o", "gear.png"}, {"copygear.obj", "gear.obj", "gear.png"}, "gear.png", true},
        {"-o a PNG in capitals", {"-o", "GEAR.PNG"}, {"GEAR.PNG", "copygear.obj", "gear.obj"}, "GEAR.PNG", true},
        {"-o a PNG in mixed letters", {"-o", "gear.pNg"}, {"copygear.obj", "gear.obj", "gear.pNg"}, "gear.pNg", true},
        {"-o a name that is only the ending", {"-o", ".png"}, {".png", "copygear.obj", "gear.obj"}, ".png", true},
        {"-o a PPM in capitals", {"-o", "GEAR.PPM"}, {"GEAR.PPM", "copygear.obj", "gear.obj"}, "GEAR.PPM", false},
        {"-o a PPM in mixed letters", {"-o", "gear.pPm"}, {"copygear.obj", "gear.obj", "gear.pPm"}, "gear.pPm", false},
        {"-o .png not at the end", {"-o", "gear.png.ppm"}, {"copygear.obj", "gear.obj", "gear.png.ppm"}, "gear.png.ppm", false},
        {"-o the default name", {"-o", "gear.ppm"}, {"copygear.obj", "gear.obj", "gear.ppm"}, "gear.ppm", false},
        {"the later -o wins", {"-o", "a.ppm", "-o", "b.png"}, {"b.png", "copygear.obj", "gear.obj"}, "b.png", true},
        {"a good -o after one of no format", {"-o", "gear.jpg", "-o", "b.png"}, {"b.png", "copygear.obj", "gear.obj"}, "b.png", true},
        {"-o last, without its value", {"-o"}, {"copygear.obj", "gear.obj", "gear.ppm"}, "gear.ppm", false},
        {"-nocopy", {"-nocopy"}, {"gear.obj", "gear.ppm"}, "gear.ppm", false},
        {"-nocopy with -o", {"-nocopy", "-o", "wire.png"}, {"gear.obj", "wire.png"}, "wire.png", true},
        {"-size 800 keeps the frame", {"-size", "800"}, {"copygear.obj", "gear.obj", "gear.ppm"}, "gear.ppm", false},
        {"-size above 800", {"-size", "1000000", "-o", "big.png"}, {"big.png", "copygear.obj", "gear.obj"}, "big.png", true},
        {"-size past the range of an int", {"-size", "99999999999999999999"}, {"copygear.obj", "gear.obj", "gear.ppm"}, "gear.ppm", false},
        {"-size last, without its value", {"-size"}, {"copygear.obj", "gear.obj", "gear.ppm"}, "gear.ppm", false},
        {"a good -size after a bad one", {"-size", "12", "-size", "900"}, {"copygear.obj", "gear.obj", "gear.ppm"}, "gear.ppm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makegear(dir);
        ASSERT_EQ(mkdir((dir / "pics").c_str(), 0755), 0);
        std::vector<std::string> args = {"-f", "gear.obj", "-wire"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = run(viewer, args, dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, gearlines);
        std::vector<std::string> files;
        for (const auto& [path, bytes] : tree(dir.path))
            if (path != "pics/")
                files.push_back(path);
        EXPECT_EQ(files, c.files);
        if (c.png)
            EXPECT_TRUE(picture(dir / c.picture, true) == pixels);
        else
            EXPECT_TRUE(readfile(dir / c.picture) == wire);
    }
}

// One view after another written as PPM and as PNG by two runs alike but
// for the name: the same pixels, at the frame's size and reduced.
TEST(PictureFile, PngHoldsThePixelsOfThePpm)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* fixture;
    };
    const Case cases[] = {
        {"outline", {"-f", "gear.obj"}, ""},
        {"wire", {"-f", "gear.obj", "-wire"}, ""},
        {"render, turned", {"-f", "gear.obj", "-render", "-z", "200", "-x", "71", "-y", "-40"}, ""},
        {"no mesh", {"-f", "/dev/null", "-nocopy", "-q"}, ""},
        {"another program's file, fitted", {"-f", "house.obj", "-fit", "-std", "-wire"}, "house.obj"},
        {"the same reduced", {"-f", "house.obj", "-fit", "-std", "-wire", "-size", "256"}, "house.obj"},
        {"wire reduced to the least", {"-f", "gear.obj", "-wire", "-size", "16"}, ""},
        {"wire reduced, straddling pixels", {"-f", "gear.obj", "-wire", "-size", "333"}, ""},
        {"wire reduced by a pixel", {"-f", "gear.obj", "-wire", "-size", "799"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded ppm = picturefrom(c.args, "picture.ppm", false, c.fixture);
        const Decoded png = picturefrom(c.args, "picture.png", true, c.fixture);
        ASSERT_TRUE(ppm.ok);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.width, ppm.width);
        EXPECT_EQ(png.height, ppm.height);
        EXPECT_TRUE(png.rgb == ppm.rgb);
    }
}

// The reduced picture is the frame as a run without -size draws it,
// reduced (the reduction itself is checked against its definition in
// framepeek_shrink_test.cpp); its PPM header gives the reduced size.
TEST(PictureFile, ReducedPictures)
{
    const Decoded frame = decodeppm(gearpicture());
    ASSERT_TRUE(frame.ok);
    struct Case {
        const char* size;
        int width, height;
    };
    const Case cases[] = {{"16", 16, 12}, {"17", 17, 13}, {"128", 128, 96}, {"256", 256, 192}, {"0400", 400, 300}, {"799", 799, 599}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        makegear(dir);
        RunResult r = run(viewer, {"-f", "gear.obj", "-wire", "-size", c.size}, dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, gearlines);
        const std::string bytes = readfile(dir / "gear.ppm");
        const std::string header = "P6\n" + std::to_string(c.width) + " " + std::to_string(c.height) + "\n255\n";
        EXPECT_EQ(bytes.substr(0, header.size()), header);
        EXPECT_EQ(bytes.size(), header.size() + static_cast<size_t>(c.width) * c.height * 3);
        std::vector<unsigned char> reduced(static_cast<size_t>(c.width) * c.height * 3);
        shrinkframe(frame.rgb.data(), {c.width, c.height}, reduced.data());
        const Decoded got = decodeppm(bytes);
        EXPECT_TRUE(got.rgb == reduced);
    }
}

// Checked after the scan, before the status line: one error line, status 1,
// nothing printed, read or written, the old files as they were.
TEST(PictureFile, RefusedValues)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;  // after -f gear.obj
        std::string err;
    };
    const std::string size = "Error : Size must be a whole number from 16 up, not ";
    const std::string noname = "Error : -o needs a file name\n";
    const std::string format = "Error : -o must name a .png or .ppm file, not ";
    const Case cases[] = {
        {"-size 0", {"-size", "0"}, size + "\"0\"\n"},
        {"-size 12", {"-size", "12"}, size + "\"12\"\n"},
        {"-size 15", {"-size", "15"}, size + "\"15\"\n"},
        {"-size abc", {"-size", "abc"}, size + "\"abc\"\n"},
        {"-size empty", {"-size", ""}, size + "\"\"\n"},
        {"-size negative", {"-size", "-256"}, size + "\"-256\"\n"},
        {"-size with a sign", {"-size", "+256"}, size + "\"+256\"\n"},
        {"-size with a fraction", {"-size", "256.5"}, size + "\"256.5\"\n"},
        {"-size with an exponent", {"-size", "1e3"}, size + "\"1e3\"\n"},
        {"-size with text after it", {"-size", "256px"}, size + "\"256px\"\n"},
        {"a bad -size after a good one", {"-size", "256", "-size", "12"}, size + "\"12\"\n"},
        {"a bad -size with a PNG", {"-o", "out.png", "-size", "12"}, size + "\"12\"\n"},
        {"a bad -size traced", {"-v", "-size", "x"}, size + "\"x\"\n"},
        {"-o empty", {"-o", ""}, noname},
        {"-o empty, quiet", {"-q", "-o", ""}, noname},
        {"-o empty after a name", {"-o", "out.png", "-o", ""}, noname},
        {"-o empty before a bad -size", {"-size", "12", "-o", ""}, noname},
        {"-o of another format", {"-o", "gear.jpg"}, format + "\"gear.jpg\"\n"},
        {"-o png without its dot", {"-o", "gearpng"}, format + "\"gearpng\"\n"},
        {"-o without an ending", {"-o", "gear"}, format + "\"gear\"\n"},
        {"-o the ending followed by a space", {"-o", "gear.png "}, format + "\"gear.png \"\n"},
        {"-o the input's ending", {"-o", "gear.obj"}, format + "\"gear.obj\"\n"},
        {"-o a folder's name", {"-o", "pics/"}, format + "\"pics/\"\n"},
        {"-o ending .ppm before a folder", {"-o", "a.ppm/b"}, format + "\"a.ppm/b\"\n"},
        // Every argument is scanned, values too, but the run stops first.
        {"-o with a value that is an option", {"-o", "-nocopy"}, format + "\"-nocopy\"\n"},
        {"-o of no format after a good one", {"-o", "out.png", "-o", "out.gif"}, format + "\"out.gif\"\n"},
        {"-o of no format before a bad -size", {"-size", "12", "-o", "gear.jpg"}, format + "\"gear.jpg\"\n"},
        {"-size with a line break", {"-size", "1\n2"}, size + "\"1\\n2\"\n"},
        {"-size with a backslash alone", {"-size", "1\\n2"}, size + "\"1\\n2\"\n"},
        {"-size with a terminal's escape", {"-size", "\x1b[2J"}, size + "\"\\x1b[2J\"\n"},
        {"-o with a tab", {"-o", "a\tb.gif"}, format + "\"a\\tb.gif\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makegear(dir);
        writetext(dir / "gear.ppm", "the old picture");
        writetext(dir / "copygear.obj", "the old copy");
        writetext(dir / "out.png", "the old PNG");
        const auto before = tree(dir.path);
        std::vector<std::string> args = {"-f", "gear.obj"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = run(viewer, args, dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(tree(dir.path) == before);
    }
}

// As for the name derived from the input: "Error : Cannot write", status 1,
// the old file whole and no temporary left.
TEST(PictureFile, PictureThatCannotBeWritten)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;  // after -f gear.obj -nocopy -q
        long long filesize;
        std::string err;
    };
    const Case cases[] = {
        {"a PNG in a folder that is not there", {"-o", "none/gear.png"}, -1, "Error : Cannot write none/gear.png\n"},
        {"a PPM in a folder that is not there", {"-o", "none/gear.ppm"}, -1, "Error : Cannot write none/gear.ppm\n"},
        {"a PNG named like a folder", {"-o", "folder.png"}, -1, "Error : Cannot write folder.png\n"},
        {"a PNG named like a link to a folder", {"-o", "tofolder.png"}, -1, "Error : Cannot write tofolder.png\n"},
        {"a PPM named like a link to /dev/null", {"-o", "null.ppm"}, -1, "Error : Cannot write null.ppm\n"},
        {"a PNG on a full disk", {"-o", "out.png"}, 1000, "Error : Cannot write out.png\n"},
        {"a reduced PNG on a full disk", {"-o", "out.png", "-size", "256"}, 1000, "Error : Cannot write out.png\n"},
        {"a reduced PPM on a full disk", {"-o", "out.ppm", "-size", "256"}, 1000, "Error : Cannot write out.ppm\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makegear(dir);
        ASSERT_EQ(mkdir((dir / "folder.png").c_str(), 0755), 0);
        ASSERT_EQ(symlink("folder.png", (dir / "tofolder.png").c_str()), 0);
        ASSERT_EQ(symlink("/dev/null", (dir / "null.ppm").c_str()), 0);
        writetext(dir / "out.png", "the old PNG");
        writetext(dir / "out.ppm", "the old PPM");
        const auto before = tree(dir.path);
        std::vector<std::string> args = {"-f", "gear.obj", "-nocopy", "-q"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = run(viewer, args, dir.path, {.filesize = c.filesize});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(tree(dir.path) == before);
    }
}

// A model in a folder of its own, previewed from elsewhere: with -nocopy
// and -o nothing is written beside it.
TEST(PictureFile, InputFolderLeftAlone)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "models").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "here").c_str(), 0755), 0);
    makegear(dir);
    ASSERT_EQ(rename((dir / "gear.obj").c_str(), (dir / "models/gear.obj").c_str()), 0);
    RunResult r = run(viewer, {"-f", "../models/gear.obj", "-nocopy", "-o", "gear.png", "-size", "256"}, dir / "here");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(listdir(dir / "models"), std::vector<std::string>{"gear.obj"});
    EXPECT_EQ(listdir(dir / "here"), std::vector<std::string>{"gear.png"});
    const Decoded d = decodepng(readfile(dir / "here/gear.png"));
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.width, 256);
    EXPECT_EQ(d.height, 192);
}
