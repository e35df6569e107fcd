// solidforge run as a program in a temporary folder: its streams, exit
// status and the bytes of the file it leaves.
#include "solidforge_usage.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Starts the built program once or more in each test, giving every table case a fresh TempDir, and
// compares exit status, standard output, standard error and the folder's listing with literal
// text. Successful runs are checked further through the file they leave, by line counts or exact
// bytes. Failing runs must leave the folder as they found it, either empty or with an earlier file
// unchanged. onetoothtrace is shared by the plain verbose test and by a run that is traced and
// then refused.
const std::string solidforge = SOLIDFORGE_BIN;

// An empty prefix matches at every line start, so countlines(text, "") gives the total number of
// lines. A last line without a line break still counts, and empty text gives 0.
size_t countlines(const std::string& text, const std::string& prefix)
{
    size_t n = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (text.compare(at, prefix.size(), prefix) == 0)
            ++n;
        // Stepping past the line break ends the loop right after a final one, so no extra empty
        // line is counted.
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return n;
}

// The trace of gear -w 40 -d 40 -h 10 -t 1 -fv 1 -v.
const std::string onetoothtrace =
    "8 points 16 faces 40,40,10, lead 1\n"
    "processing point 0(0,0)... Done.\n"
    "processing point 1(1,0)... Done.\n"
    " X Done.\n"
    "processing point 2(0,1)... Done.\n"
    "processing point 3(1,1)... Done.\n"
    " X Done.\n"
    " Y Done.\n"
    "processing point 4(0,0)... Done.\n"
    "processing point 5(1,0)... Done.\n"
    " X Done.\n"
    "processing point 6(0,1)... Done.\n"
    "processing point 7(1,1)... Done.\n"
    " X Done.\n"
    " Y Done.\n"
    " N Done.\n"
    "processing mesh...\n"
    "face 0 tl 0 tr 1 bl 2 br 3\n"
    "face 2 tl 1 tr 0 bl 3 br 2\n"
    "face 4 tl 2 tr 3 bl 4 br 5\n"
    "face 6 tl 3 tr 2 bl 5 br 4\n"
    "face 8 tl 4 tr 5 bl 6 br 7\n"
    "face 10 tl 5 tr 4 bl 7 br 6\n"
    "face 12 tl 6 tr 7 bl 0 br 1\n"
    "face 14 tl 7 tr 6 bl 1 br 0\n"
    "Done!\n";

}  // namespace

// Without arguments the program prints its usage on standard error, yet exits with 0 and writes no
// file. The name in the text must be the one it was invoked by, not the path of the binary.
TEST(Cli, UsageWithTheInvocationName)
{
    TempDir dir;
    RunResult r = run(solidforge, {}, dir.path, {}, "./bin/my-forge");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("Usage: ./bin/my-forge") + solidforgeusagetail);
    EXPECT_TRUE(listdir(dir.path).empty());
}

// Runs where no file may be written: the message, the status, no output
// but the summary line of a solid whose file cannot be written. Counts
// that only a non-zero tooth count lets through are refused in the hostile
// table, which also keeps the previous file. A value shown in an error
// line has its control characters escaped (geomesh_shownvalue_test.cpp).
TEST(Cli, RunsThatStopWithAnError)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;
        // Defaults to empty because a run refused on its arguments prints nothing there; a case
        // that gets as far as building sets it.
        std::string out = "";
    };
    // These arguments build on their own, 8 points and 8 faces, so a refusal in the cases that
    // extend them comes from what was added.
    const std::vector<std::string> cylinder = {"cylinder", "-w", "20", "-d", "20", "-h", "30", "-fh", "4", "-fv", "1"};
    // Takes the list by value and returns the extended copy, which leaves the shared cylinder
    // arguments unchanged for the next case.
    auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const std::string format = "Error : -o must name a .obj or .stl file, not ";
    const std::string noformat = format + "\"mygear\"\n";
    // Cases with two faults pin the order of the checks: dimensions come before facets and before
    // -o, the two halves before -o, and -o before the shape name. The limits are probed just
    // outside, with 200.01, 3, 65, 0 and 63; 200, 4, 64, 1 and 62 pass in RunsThatBuild. The last
    // case fails at the write because the folder in its path does not exist, so its summary line
    // is already out.
    const Case cases[] = {
        {"no dimensions", {"sphere"}, "Error : Check dimensions\n"},
        {"no facets", {"sphere", "-w", "20", "-d", "20", "-h", "30"}, "Error : Check Facets, Teeth\n"},
        {"width above 200", {"sphere", "-w", "200.01", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4"}, "Error : Check dimensions\n"},
        {"zero height", {"sphere", "-w", "20", "-d", "20", "-h", "0", "-fh", "8", "-fv", "4"}, "Error : Check dimensions\n"},
        {"negative depth", {"sphere", "-w", "20", "-d", "-5", "-h", "30", "-fh", "8", "-fv", "4"}, "Error : Check dimensions\n"},
        {"width not a number", {"sphere", "-w", "nan", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4"}, "Error : Check dimensions\n"},
        {"long form ignored", {"sphere", "--width", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4"}, "Error : Check dimensions\n"},
        {"fh 3", {"cylinder", "-w", "20", "-d", "20", "-h", "30", "-fh", "3", "-fv", "4"}, "Error : Check Facets, Teeth\n"},
        {"fh 65", {"cylinder", "-w", "20", "-d", "20", "-h", "30", "-fh", "65", "-fv", "4"}, "Error : Check Facets, Teeth\n"},
        {"fv 0", {"cylinder", "-w", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "0"}, "Error : Check Facets, Teeth\n"},
        {"fv 63", {"cylinder", "-w", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "63"}, "Error : Check Facets, Teeth\n"},
        {"both halves off", {"tube", "-w", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4", "-up", "-dn"}, "Error : Upper and lower surfaces both disabled\n"},
        {"dimensions before facets", {"tube", "-up", "-dn"}, "Error : Check dimensions\n"},
        {"unknown shape", {"cube", "-w", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4"}, "Error : Unknown shape cube\n"},
        {"shape in capitals", {"Sphere", "-w", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4"}, "Error : Unknown shape Sphere\n"},
        {"flag as shape name", {"-w", "20", "sphere", "-w", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4"}, "Error : Unknown shape -w\n"},
        {"warning before unknown shape", {"torus", "-w", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4", "-q", "-v"}, "Really? Ignoring conflict in quiet and verbose settings...\nError : Unknown shape torus\n"},
        {"unknown shape with a line break", {"cu\nbe", "-w", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4"}, "Error : Unknown shape cu\\nbe\n"},
        {"unknown shape with a backslash alone", {"cu\\be", "-w", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4"}, "Error : Unknown shape cu\\be\n"},
        {"-o without an ending", with(cylinder, {"-o", "mygear"}), noformat},
        {"-o of another format", with(cylinder, {"-o", "c.ply"}), format + "\"c.ply\"\n"},
        {"-o the ending without its dot", with(cylinder, {"-o", "cstl"}), format + "\"cstl\"\n"},
        {"-o the ending alone, no dot", with(cylinder, {"-o", "stl"}), format + "\"stl\"\n"},
        {"-o the ending cut short", with(cylinder, {"-o", "c.st"}), format + "\"c.st\"\n"},
        {"-o the ending and more", with(cylinder, {"-o", "c.stlx"}), format + "\"c.stlx\"\n"},
        {"-o the ending followed by a space", with(cylinder, {"-o", "c.stl "}), format + "\"c.stl \"\n"},
        {"-o a folder's name", with(cylinder, {"-o", "part.obj/"}), format + "\"part.obj/\"\n"},
        {"-o a value spelled like a flag", with(cylinder, {"-o", "-i"}), format + "\"-i\"\n"},
        {"-o of no format after a good one", with(cylinder, {"-o", "c.stl", "-o", "mygear"}), noformat},
        {"-o with a tab", with(cylinder, {"-o", "my\tgear"}), format + "\"my\\tgear\"\n"},
        {"-o before the shape name", {"cube", "-w", "20", "-d", "20", "-h", "30", "-fh", "8", "-fv", "4", "-o", "mygear"}, noformat},
        {"dimensions before -o", {"cylinder", "-w", "0", "-d", "20", "-h", "30", "-fh", "4", "-fv", "1", "-o", "mygear"}, "Error : Check dimensions\n"},
        {"halves before -o", with(cylinder, {"-up", "-dn", "-o", "mygear"}), "Error : Upper and lower surfaces both disabled\n"},
        {"a file that cannot be written, its name escaped", with(cylinder, {"-o", "no\x01ne/c.obj"}), "Error : Cannot write no\\x01ne/c.obj\n", "8 points 8 faces 20,20,30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one run's file from hiding or faking the result of the
        // next.
        TempDir dir;
        RunResult r = run(solidforge, c.args, dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(listdir(dir.path).empty());
    }
}

// Runs that build: the summary line and the file's name and line counts.
TEST(Cli, RunsThatBuild)
{
    // vlines and flines count the vertex and face lines of the object file. They are kept apart
    // from the summary text because the sphere's summary gives facets and layers, 16 x 8, rather
    // than totals.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* out;
        const char* file;
        size_t vlines, flines;
        const char* err = "";
    };
    // Several cases pin how arguments are read. A value such as 20mm counts as 20, and 0.1234567
    // is printed with six significant digits. In "-fv -b -fv 1" the -b is consumed as a value and
    // still acts as a flag, so the base adds one point and four faces: 9 and 12. A trailing -w
    // without a value leaves the earlier 40 in place. With a non-zero -t the facet limits no
    // longer apply, so -fv 63 gives 16 * 64 = 1024 points.
    const Case cases[] = {
        {"sphere", {"sphere", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8"}, "16 x 8 faces 20,10,30\n", "sphere.obj", 114, 224},
        {"limits pass", {"sphere", "-w", "200", "-d", "20mm", "-h", "0.1234567", "-fh", "64", "-fv", "62"}, "64 x 62 faces 200,20,0.123457\n", "sphere.obj", 3906, 7808},
        {"lowest limits", {"cylinder", "-w", "20", "-d", "20", "-h", "30", "-fh", "4", "-fv", "1"}, "8 points 8 faces 20,20,30\n", "cylinder.obj", 8, 8},
        {"closed cylinder", {"cylinder", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8", "-b", "-c"}, "146 points 288 faces 20,10,30\n", "cylinder.obj", 146, 288},
        {"teeth lift the facet limits", {"cylinder", "-w", "20", "-d", "20", "-h", "30", "-fh", "16", "-fv", "63", "-t", "1"}, "1024 points 2016 faces 20,20,30\n", "cylinder.obj", 1024, 2016},
        {"value scanned as a flag", {"cylinder", "-w", "20", "-d", "20", "-h", "20", "-fh", "4", "-fv", "-b", "-fv", "1"}, "9 points 12 faces 20,20,20\n", "cylinder.obj", 9, 12},
        {"last value wins", {"tube", "-w", "10", "-d", "20", "-h", "10", "-fh", "4", "-fv", "1", "-w", "40", "-s", "10"}, "16 points 32 faces 40,20,10\n", "tube.obj", 16, 32},
        {"value flag last", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "4", "-fv", "1", "-w"}, "16 points 32 faces 40,20,10\n", "tube.obj", 16, 32},
        {"one half off", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "4", "-fv", "1", "-up", "-c", "-b", "-p", "3"}, "16 points 32 faces 40,20,10\n", "tube.obj", 16, 32},
        {"tube of three facets", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "3", "-fv", "1", "-t", "1"}, "12 points 24 faces 40,20,10\n", "tube.obj", 12, 24},
        {"road example", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"}, "120 points 240 faces 40,40,10, lead 1\n", "gear.obj", 120, 240},
        {"lead", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "1", "-sr", "0.25", "-sp", "1"}, "80 points 160 faces 40,40,10, lead 0.25\n", "gear.obj", 80, 160},
        {"quiet and verbose", {"sphere", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8", "-q", "-v"}, "16 x 8 faces 20,10,30\n", "sphere.obj", 114, 224, "Really? Ignoring conflict in quiet and verbose settings...\n"},
        // Empty meshes give a file of zero bytes.
        {"gear of no teeth", {"gear", "-w", "40", "-d", "40", "-h", "10", "-fh", "8", "-fv", "2"}, "0 points 0 faces 40,40,10, lead 1\n", "gear.obj", 0, 0},
        {"gear fv -1", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "1", "-fv", "-1"}, "0 points 0 faces 40,40,10, lead 1\n", "gear.obj", 0, 0},
        {"tube fv -1", {"tube", "-w", "40", "-d", "40", "-h", "10", "-t", "1", "-fv", "-1", "-fh", "8"}, "0 points 0 faces 40,40,10\n", "tube.obj", 0, 0},
        {"tube fh 0", {"tube", "-w", "40", "-d", "40", "-h", "10", "-t", "1", "-fv", "2"}, "0 points 0 faces 40,40,10\n", "tube.obj", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunResult r = run(solidforge, c.args, dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        // Compares the whole listing, so a stray temporary file would fail the case as surely as a
        // missing or misnamed one.
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{c.file});
        std::string text = readfile(dir / c.file);
        EXPECT_EQ(countlines(text, "v "), c.vlines);
        EXPECT_EQ(countlines(text, "f "), c.flines);
        // The total must equal the vertex and face lines together, which rules out comments, blank
        // lines or any other kind of record.
        EXPECT_EQ(countlines(text, ""), c.vlines + c.flines);
        // Empty meshes give an empty file, where back() would be undefined; the test for empty
        // text has to come first.
        EXPECT_TRUE(text.empty() || text.back() == '\n');
    }
}

// Pins the number format and the order of records, which line counts cannot show. The tube has the
// same dimensions as the worked example of the builder tests, so its coordinates and faces can be
// compared with those.
TEST(Cli, ObjectFileBytes)
{
    TempDir dir;
    RunResult r = run(solidforge, {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "4", "-fv", "1", "-s", "10"}, dir.path);
    ASSERT_EQ(r.status, 0);
    std::string text = readfile(dir / "tube.obj");
    // cos and sin of the right angles leave rounding noise where a coordinate is zero.
    const std::string head =
        "v 20 0 0\n"
        "v 1.22465e-15 10 0\n"
        "v -20 1.22465e-15 0\n"
        "v -3.67394e-15 -10 0\n"
        "v 20 0 10\n";
    // The noise is part of the expected bytes: 20 * cos 90° comes out as 20 * 6.12323e-17 =
    // 1.22465e-15 in doubles. Rounding such values to zero, or changing the order of the
    // arithmetic, would alter the file and fail here.
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string tail =
        "f 16 13 1\n"
        "f 16 1 4\n";
    // Without this the subtraction below would wrap for a shorter text, and substr would throw
    // instead of reporting a plain failure.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The bore's first ring starts at the upper end, z 10, with radius 10 / 2 = 5, right after the
    // outer wall's rings.
    EXPECT_NE(text.find("\nv 5 0 10\nv 3.06162e-16 5 10\n"), std::string::npos);
    // Faces in the file count vertices from 1, so the first quad 0, 1, 5 and 0, 5, 4 appears as 1
    // 2 6 and 1 6 5.
    EXPECT_NE(text.find("\nf 1 2 6\nf 1 6 5\n"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// One tooth gives 2 points a ring, and -fv 1 gives two outer and two bore rings, 8 points in all.
// Face numbers in the trace step by 2 because each line stands for one quad of two triangles, and
// the last two lines show the band that closes back to points 0 and 1.
TEST(Cli, VerboseTrace)
{
    TempDir dir;
    RunResult r = run(solidforge, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "1", "-fv", "1", "-v"}, dir.path);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, onetoothtrace);
}

// The marks that end loops are printed even when the loops have no points: X closes a ring, Y a
// wall and N the whole set. With no teeth and -fv 1 there are still two rings a wall, hence two X
// before each Y; with -fv -1 there are no rings and the two Y stand alone.
TEST(Cli, VerboseTraceOfEmptyMeshes)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* out;
    };
    // The last two cases need a non-zero tooth count, which lets -fv -1 past the facet limits. The
    // first keeps within them by giving -fh 8 and -fv 1.
    const Case cases[] = {
        {"no teeth", {"gear", "-w", "40", "-d", "40", "-h", "10", "-fh", "8", "-fv", "1", "-v"}, "0 points 0 faces 40,40,10, lead 1\n X Done.\n X Done.\n Y Done.\n X Done.\n X Done.\n Y Done.\n"
                                                                                                 " N Done.\nprocessing mesh...\nDone!\n"},
        {"no rings", {"tube", "-w", "40", "-d", "40", "-h", "10", "-t", "3", "-fh", "8", "-fv", "-1", "-v"}, "0 points 0 faces 40,40,10\n Y Done.\n Y Done.\n N Done.\nprocessing mesh...\nDone!\n"},
        // 2 * teeth points a ring, past the end of int: the trace of any other
        // gear of no rings.
        {"no rings, teeth past half of int", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "1500000000", "-fv", "-1", "-v"}, "0 points 0 faces 40,40,10, lead 1\n Y Done.\n Y Done.\n N Done.\nprocessing mesh...\nDone!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunResult r = run(solidforge, c.args, dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        // The first argument is the shape name, which also names the file when no -o is given.
        EXPECT_EQ(readfile(dir / (c.args[0] + ".obj")), "");
    }
}

// Solids with a point that is not a finite number, as written (a double in
// the object file, a 32-bit float in the STL file): refused after the
// build, whose summary line and trace come first, and before anything is
// written, so that no file is made and one that stands is kept as it was.
TEST(Cli, SolidsWithPointsThatAreNotFinite)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* out;
        const char* file;  // the name the run would write
        bool standing;     // a file of that name is there before the run
    };
    // The limit depends on the format. With -s 1e308 the bore radius is 5e307, finite as a double
    // but infinite as a float, so the STL runs are refused while LargeFinitePointsInTheObjectFile
    // writes the same tube as an object file. The traced case shares its output with a finite gear
    // because the trace holds point and face numbers but no coordinates. X.STL shows that the
    // ending is accepted in capitals.
    const Case cases[] = {
        {"-s nan", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "16", "-fv", "1", "-s", "nan"}, "64 points 128 faces 40,20,10\n", "tube.obj", false},
        {"-s nan over a file", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "nan"}, "120 points 240 faces 40,40,10, lead 1\n", "gear.obj", true},
        {"-p 1e308", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8", "-p", "1e308"}, "120 points 240 faces 40,40,10, lead 1\n", "gear.obj", false},
        {"-p -inf, traced", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "1", "-fv", "1", "-p", "-inf", "-v"}, onetoothtrace.c_str(), "gear.obj", false},
        {"-sr 1e308", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8", "-sp", "1", "-sr", "1e308"}, "120 points 240 faces 40,40,10, lead 1e+308\n", "gear.obj", false},
        {"-sr inf on the tube", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "4", "-fv", "1", "-sp", "-1", "-sr", "inf"}, "16 points 32 faces 40,20,10\n", "tube.obj", false},
        {"-sr nan over an STL file", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-sp", "2", "-sr", "nan", "-o", "g.stl"}, "120 points 240 faces 40,40,10, lead nan\n", "g.stl", true},
        {"-s 1e308 as an STL file", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "4", "-fv", "1", "-s", "1e308", "-o", "x.stl"}, "16 points 32 faces 40,20,10\n", "x.stl", false},
        {"-s 1e308 over an STL file", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "-1e308", "-o", "X.STL"}, "120 points 240 faces 40,40,10, lead 1\n", "X.STL", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The earlier file is put in place before the run, so that opening the output too soon,
        // which would truncate it, shows up as changed content.
        if (c.standing)
            writetext(dir / c.file, "v 1 2 3\n");
        RunResult r = run(solidforge, c.args, dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        // The message is the same whichever setting caused it, since the check looks at the
        // finished points and not at the arguments.
        EXPECT_EQ(r.err, "Error : The solid has a point that is not finite: check -s, -p and -sr\n");
        if (c.standing) {
            // The listing and the content are both compared: the name must be the single entry,
            // and its bytes must be those written before the run.
            EXPECT_EQ(listdir(dir.path), std::vector<std::string>{c.file});
            EXPECT_EQ(readfile(dir / c.file), "v 1 2 3\n");
        } else {
            EXPECT_TRUE(listdir(dir.path).empty());
        }
    }
}

// Points that are finite but large: the object file prints them as they
// are, while the STL file takes a float, whose range ends near 3.4e38.
TEST(Cli, LargeFinitePointsInTheObjectFile)
{
    TempDir dir;
    RunResult r = run(solidforge, {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "4", "-fv", "1", "-s", "1e308"}, dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The bore radius is 1e308 / 2, printed in exponent form. The line belongs to the first bore
    // ring, at z 10.
    EXPECT_NE(readfile(dir / "tube.obj").find("\nv 5e+307 0 10\n"), std::string::npos);
    // Half of 6e38 is 3e38, just inside the float range, so this STL run succeeds where 1e308 is
    // refused. The pair brackets the limit from both sides.
    RunResult justfloat = run(solidforge, {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "4", "-fv", "1", "-s", "6e38", "-o", "x.stl"}, dir.path);
    EXPECT_EQ(justfloat.status, 0);
    EXPECT_EQ(justfloat.err, "");
}
