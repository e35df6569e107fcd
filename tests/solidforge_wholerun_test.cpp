// Whole runs of solidforge in a temporary folder, every output pinned byte for
// byte: each shape, ring heights that do not divide exactly (7.753 / 40 is
// 0.193825, so the six printed digits of many coordinates hang on the last
// bit of the sum), every spline pattern with ratios that are not whole, the
// inverted and closed variants and the traces, and the STL files of -o.
// Regrouping a height formula shows here, and so does regrouping the turned
// angle.
#include "wholerun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// SOLIDFORGE_BIN has to be defined by the build as a string literal. It should be an absolute
// path: run() moves into the temporary folder before it calls execv, which does not search PATH,
// so a relative path would be looked up in that empty folder and the run would end with status 127
// instead of 0.
const std::string solidforge = SOLIDFORGE_BIN;

// One row of the table is one run of the program with all that it must leave behind. Rows are
// filled by position, so a new field belongs at the end with a default value, as err has; put
// anywhere else it would shift the values of the existing rows.
struct Case {
    // Becomes the last part of the test's name, so GoogleTest accepts only letters, digits and
    // underscores here, and no two rows may share a name.
    const char* name;
    // Kept as one string so that a row reads like a command line and PrintTo can show it
    // unchanged. No shell sees it, so quotes, variables and wildcards would have no special
    // meaning to a shell here.
    const char* command;  // the arguments after the program's name
    // Standard output, given through text() where the expected lines are short enough to stand in
    // the table and through digest() for longer traces. A mismatch against a digest cannot be read
    // off the table; the run has to be repeated by hand to see which line moved.
    Pinned out;
    // The file's name and digest. Without -o the name is the shape's with .obj added, and with -o
    // it is the name exactly as given, letter case included: "-o sphere.Stl" is pinned as
    // sphere.Stl. Two rows with the same digest state that their flags make no difference to the
    // file, as gear patterns 3 and -4 do at ratio 0.37.
    std::vector<PinnedFile> files;
    // Standard error is compared in every run, so a row that leaves this out demands that nothing
    // at all is written there. Just the run with both -q and -v expects a message.
    const char* err = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would show the row as raw bytes; with it the message gives a command that
// can be pasted into a terminal.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << "solidforge " << c.command;
}

// The pinned counts can be checked by hand. A cylinder has fh points on each of fv + 1 rings and
// one more for each closed end: -fh 9 -fv 40 -b -c gives 9 * 41 + 2 = 371 points and 2 * 9 * 40 +
// 2 * 9 = 738 faces. A tube has two such walls, 2 * 39 * 41 = 3198 points for the report's, and a
// gear four points a tooth on each ring, 4 * 10 * 3 = 120 for the demo's; both have twice as many
// faces as points. With -fv -1 there are no rings, hence 0 points.
const std::vector<Case> cases = {
    {"sphere_rings_not_dividing",
     "sphere -w 30 -d 20 -h 7.753 -fh 7 -fv 42",
     text("7 x 42 faces 30,20,7.753\n"),
     {{"sphere.obj", "b726ddabab3f3c79a774d02924a03cd716856d067dcb07bc318e79a6999530d1"}}},
    {"sphere_wide",
     "sphere -w 82.576 -d 68.23 -h 7.753 -fh 39 -fv 42",
     text("39 x 42 faces 82.576,68.23,7.753\n"),
     {{"sphere.obj", "b6d0a445ab1f361c237e250c8887bef82a062ff5f57175bb416caba84569f68f"}}},
    {"sphere_two_rings",
     "sphere -w 10 -d 10.5 -h 10 -fh 4 -fv 3",
     text("4 x 3 faces 10,10.5,10\n"),
     {{"sphere.obj", "4e1bc3024f999d257495f66c2d4467ec006497bccd2ed8ec6de5472aa4b55005"}}},
    {"sphere_ignores_other_flags",
     "sphere -w 30 -d 20 -h 7.753 -fh 5 -fv 12 -i -b -c -v -sp 1 -sr 0.37 -s 5 -p 0.8",
     text("5 x 12 faces 30,20,7.753\n"),
     {{"sphere.obj", "a7d3081e5f08f904c57dd92ef2eaac5605a4bb3a389269d31c7f7253eec3d2b3"}}},
    {"sphere_any_facets_with_teeth",
     "sphere -w 30 -d 20 -h 7.753 -fh 3 -fv 65 -t 1",
     text("3 x 65 faces 30,20,7.753\n"),
     {{"sphere.obj", "1904e29606ae4ea5146cb1d2ce77013a99402ed958326f10c0977d7bb31c4d6c"}}},
    {"cylinder_rings_not_dividing",
     "cylinder -w 82.576 -d 68.23 -h 7.753 -fh 13 -fv 40",
     text("533 points 1040 faces 82.576,68.23,7.753\n"),
     {{"cylinder.obj", "6d7f38da4bf6c8576c939f6073833c89a0cf42a8cc88b98f2ae82abb6a52363c"}}},
    {"cylinder_closed_inverted",
     "cylinder -w 30 -d 20 -h 7.753 -fh 9 -fv 40 -b -c -i",
     text("371 points 738 faces 30,20,7.753\n"),
     {{"cylinder.obj", "1f27f432329ebac4bb6e34fcac23e791f83deb56fd8f4989dceb214453216ec8"}}},
    {"cylinder_base_only",
     "cylinder -w 30 -d 20 -h 7.753 -fh 9 -fv 3 -b",
     text("37 points 63 faces 30,20,7.753\n"),
     {{"cylinder.obj", "52c0aece25c7491262bc876a87e99fc37f2061b2bdcb72618e02c7024648c252"}}},
    {"cylinder_cap_only_untraced",
     "cylinder -w 30 -d 20 -h 7.753 -fh 9 -fv 3 -c -v",
     text("37 points 63 faces 30,20,7.753\n"),
     {{"cylinder.obj", "8724f843015f110624d23efe706e59ed3f3eec1895d950557f1b75a524f4075f"}}},
    {"tube_of_the_report",
     "tube -w 82.576 -d 68.23 -h 7.753 -fh 39 -fv 40 -s 5",
     text("3198 points 6396 faces 82.576,68.23,7.753\n"),
     {{"tube.obj", "076db27891d00656db4a5563d58169bdce963ca011940cc1a35e618e389cd3f1"}}},
    {"tube_turned_by_an_odd_ratio",
     "tube -w 30 -d 20 -h 7.753 -fh 11 -fv 40 -s 5 -sp -1 -sr 0.37",
     text("902 points 1804 faces 30,20,7.753\n"),
     {{"tube.obj", "015a5d46684c52854b63efd9f799b5a9fc088b81d1abb1a2e4b6eb380567be85"}}},
    {"tube_turned_back",
     "tube -w 30 -d 20 -h 7.753 -fh 11 -fv 3 -s 5 -sp -1 -sr -2.5",
     text("88 points 176 faces 30,20,7.753\n"),
     {{"tube.obj", "b346b5b16c79a27b699a27d558291e4298eb97da768cecb84c6b747bd005da73"}}},
    // The angles of the turned points: a few of them print differently when
    // (360 / n) * (spratio * offset + p) is regrouped.
    {"tube_wide_turned_back",
     "tube -w 82.576 -d 68.23 -h 7.753 -fh 39 -fv 3 -s 5 -sp -1 -sr -2.5",
     text("312 points 624 faces 82.576,68.23,7.753\n"),
     {{"tube.obj", "b270f05e4a43e4d7ac0c4849f20c8e701bb1f1f7198b7856003ab8c31cf1f9d6"}}},
    {"tube_pattern_1_turns_nothing",
     "tube -w 30 -d 20 -h 7.753 -fh 11 -fv 3 -s 5 -sp 1 -sr 0.37",
     text("88 points 176 faces 30,20,7.753\n"),
     {{"tube.obj", "dff1475ef1ebf04bd729f6052d0a25a475750e8ba9641c927e614c980ba98eb3"}}},
    {"tube_inverted",
     "tube -w 30 -d 20 -h 7.753 -fh 11 -fv 40 -s 5 -i",
     text("902 points 1804 faces 30,20,7.753\n"),
     {{"tube.obj", "c5723f06259f002ba578ff72fdb1b915f77372094b3b2cc8d2240e9aea50bf79"}}},
    {"tube_traced",
     "tube -w 30 -d 20 -h 7.753 -fh 4 -fv 2 -s 5 -sp -1 -sr 1.5 -v",
     digest("bc181c5550c4315017b2c5dd2454720c078e6bec1ffcd3911ff23903ec26b07d"),
     {{"tube.obj", "de14b1bced8cba9d65581ae4ec8eee0a8220bf7f4404c51721b1b6f483d67d37"}}},
    {"tube_no_rings_traced",
     "tube -w 30 -d 20 -h 7.753 -fh 8 -fv -1 -t 1 -v",
     text("0 points 0 faces 30,20,7.753\n Y Done.\n Y Done.\n N Done.\nprocessing mesh...\nDone!\n"),
     {{"tube.obj", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}}},
    {"gear_of_the_demo",
     "gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8",
     text("120 points 240 faces 40,40,10, lead 1\n"),
     {{"gear.obj", "0db1bef4f4743b240fb1cabce13671cfd17f7b369aa8efc3ff042ca8dddff7d6"}}},
    {"gear_rings_not_dividing",
     "gear -w 40 -d 40 -h 7.753 -t 9 -fv 40 -s 5",
     text("1476 points 2952 faces 40,40,7.753, lead 1\n"),
     {{"gear.obj", "44ca790cc049fff0afea3a16d8df684ca8b59de0da266bab36ed979830d3676a"}}},
    {"gear_pattern_1",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -s 6.5 -sp 1 -sr 0.37",
     text("352 points 704 faces 52.3,47.9,7.753, lead 0.37\n"),
     {{"gear.obj", "9a56bae0955bb002ad0157208fcb63c13bbae1fa53fc81ac8b0a5f5e9d58afe5"}}},
    {"gear_pattern_minus_1",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -s 6.5 -sp -1 -sr 1.7",
     text("352 points 704 faces 52.3,47.9,7.753, lead 1.7\n"),
     {{"gear.obj", "86221a92e1dec2657ad033d54bf22f873341e55293f1bf8a5d5346516540bbe9"}}},
    {"gear_pattern_2",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -s 6.5 -sp 2 -sr 0.45",
     text("352 points 704 faces 52.3,47.9,7.753, lead 0.45\n"),
     {{"gear.obj", "04860649a57200bc00c7601ea37ee715708265456dc21fe331d719a9307c92ee"}}},
    {"gear_pattern_minus_2",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -s 6.5 -sp -2 -sr 3.3",
     text("352 points 704 faces 52.3,47.9,7.753, lead 3.3\n"),
     {{"gear.obj", "14b2bed57091ea75c3e4729e7f0b25d09ff1309efd805828ae90ca598419bee2"}}},
    {"gear_pattern_2_on_two_layers",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 2 -s 6.5 -sp 2 -sr 0.45",
     text("132 points 264 faces 52.3,47.9,7.753, lead 0.45\n"),
     {{"gear.obj", "3078541c6b671dacdcb6400f49cd8338ff54c397636f120d88ac6133657991d3"}}},
    {"gear_pattern_3_turns_nothing",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -s 6.5 -sp 3 -sr 0.37",
     text("352 points 704 faces 52.3,47.9,7.753, lead 0.37\n"),
     {{"gear.obj", "081f90bb335446f8856ed0aaefadf02970a9da1a2591e433e44d7b45de953866"}}},
    {"gear_pattern_minus_4_turns_nothing",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -s 6.5 -sp -4 -sr 0.37",
     text("352 points 704 faces 52.3,47.9,7.753, lead 0.37\n"),
     {{"gear.obj", "081f90bb335446f8856ed0aaefadf02970a9da1a2591e433e44d7b45de953866"}}},
    {"gear_negative_ratio",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -s 6.5 -sp 1 -sr -0.63",
     text("352 points 704 faces 52.3,47.9,7.753, lead -0.63\n"),
     {{"gear.obj", "d9f131c29fe3f409d244f7b9266d8165dd2f9b5f4593daed7711ba306f095508"}}},
    {"gear_inverted_traced",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 3 -fv 3 -s 6.5 -sp 1 -sr 0.5 -i -v",
     digest("ed15a0432e2ab7a2bd51468c7f33b5ddac3aaec90c92514ce4c276f3dd607e2a"),
     {{"gear.obj", "7765f8000fd07a46662115666d2c6e0bdc7ed7555bfd2d5379e11438ab7d25a0"}}},
    {"gear_elliptic_coarse_pitch",
     "gear -w 61.7 -d 33.1 -h 7.753 -t 13 -fv 5 -s 9.25 -p 0.83",
     text("312 points 624 faces 61.7,33.1,7.753, lead 1\n"),
     {{"gear.obj", "8ef78e536279f1d6d46d677d6c78bac0e5eddfb6b9c0b221ef3df97a41cdffd3"}}},
    {"gear_past_the_facet_limits",
     "gear -w 40 -d 40 -h 7.753 -t 2 -fv 70 -s 5",
     text("568 points 1136 faces 40,40,7.753, lead 1\n"),
     {{"gear.obj", "a5e7c3bbb2fcd477bc5a91c97b9aa2f86a2730960fca09dca3d026d12eaf379b"}}},
    {"gear_no_rings_traced",
     "gear -w 40 -d 40 -h 10 -t 1 -fv -1 -v",
     text("0 points 0 faces 40,40,10, lead 1\n Y Done.\n Y Done.\n N Done.\nprocessing mesh...\nDone!\n"),
     {{"gear.obj", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}}},
    {"gear_quiet_and_verbose",
     "gear -w 40 -d 40 -h 7.753 -t 2 -fv 1 -q -v",
     digest("8a415aa864ae5b34f45273d0eaadbce4b5ac290ec12851a11c8e3fab558b9521"),
     {{"gear.obj", "18436d32628417136f649de045f56cc2ebec937bb613123ef433e633f7d2bff8"}},
     "Really? Ignoring conflict in quiet and verbose settings...\n"},
    {"gear_upper_half_only",
     "gear -w 40 -d 40 -h 7.753 -t 5 -fv 3 -up",
     text("80 points 160 faces 40,40,7.753, lead 1\n"),
     {{"gear.obj", "0ca706f746628f9e0a8af5ec297160f80c62e60311bba0a9e70c1c84a50d5cb2"}}},
    // -o: an object file by another name is the same file; a name ending in
    // .stl, in any letter case, gives the binary STL file.
    {"gear_of_the_demo_by_another_name",
     "gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8 -o parts.obj",
     text("120 points 240 faces 40,40,10, lead 1\n"),
     {{"parts.obj", "0db1bef4f4743b240fb1cabce13671cfd17f7b369aa8efc3ff042ca8dddff7d6"}}},
    {"gear_of_the_demo_as_stl",
     "gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8 -o gear.stl",
     text("120 points 240 faces 40,40,10, lead 1\n"),
     {{"gear.stl", "404310c5c130994bea7a58f23daa9c852ef1890f34b90ae08f11c7f8f7a170ab"}}},
    // The sphere's walls and bottom fan, wound inwards in the object file,
    // are turned to face outwards; so is every face of the inverted cylinder.
    {"sphere_as_stl",
     "sphere -w 30 -d 20 -h 7.753 -fh 7 -fv 42 -o sphere.Stl",
     text("7 x 42 faces 30,20,7.753\n"),
     {{"sphere.Stl", "ed5383d39e6e1237ee3bf89629b960e5684faf8da4da7870fe517109d619c31e"}}},
    {"cylinder_closed_inverted_as_stl",
     "cylinder -w 30 -d 20 -h 7.753 -fh 9 -fv 40 -b -c -i -o CYLINDER.STL",
     text("371 points 738 faces 30,20,7.753\n"),
     {{"CYLINDER.STL", "1699704639c0ac1e0639d75220591f3965bbf970e066867f4402e2326e095db8"}}},
    {"tube_of_the_report_as_stl",
     "tube -w 82.576 -d 68.23 -h 7.753 -fh 39 -fv 40 -s 5 -o tube.stl",
     text("3198 points 6396 faces 82.576,68.23,7.753\n"),
     {{"tube.stl", "64ca6cc57394ec318ecf630398acb0a8e9f6e730406982a7b74b9853e546b97b"}}},
    // No bore: the faces on the axis have no area and are left out.
    {"gear_pattern_1_without_a_bore_as_stl",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -sp 1 -sr 0.37 -o bare.stl",
     text("352 points 704 faces 52.3,47.9,7.753, lead 0.37\n"),
     {{"bare.stl", "41a8f158022df52275cacf67ebd8bce004cc1761ab3765dfaeed17ac30961bcd"}}},
};

// Adds no state to the parameterised fixture. GoogleTest builds a new object for each row, so rows
// can run alone, in any order or in parallel.
class SolidforgeWholeRun : public testing::TestWithParam<Case> {};

}  // namespace

// The checks are all EXPECT, not ASSERT, so one run reports every output that differs. That helps
// to tell a changed message from changed geometry: if just the file's digest fails, the counts and
// traces still hold.
TEST_P(SolidforgeWholeRun, EveryOutputAsPinned)
{
    const Case& c = GetParam();
    // Must outlive the run and the checks, since the files are examined in it at the end and its
    // destructor deletes them.
    TempDir dir;
    // The program writes its files into dir by relative name. run() captures the two output
    // streams in a folder of its own, so they never appear among the files checked below.
    RunResult r = run(solidforge, words(c.command), dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.err);
    expectpinned("standard output", r.out, c.out);
    expectfiles(dir, c.files);
}

// The lambda takes the row's name in place of GoogleTest's running number, so a test is called,
// for example, Runs/SolidforgeWholeRun.EveryOutputAsPinned/tube_traced. A single row can then be
// picked with --gtest_filter, and its name stays the same when rows are added before it.
INSTANTIATE_TEST_SUITE_P(Runs, SolidforgeWholeRun, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
