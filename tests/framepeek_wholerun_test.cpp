// Whole runs of framepeek in a temporary folder on files that solidforge
// makes there, every output pinned byte for byte: the copy file and the
// picture for views turned about each axis, near and far perspective (behind
// the eye and none at all included), each render type, and the traces; the
// shaded view and -yup as well, whose bytes are the same in every build
// type.
#include "wholerun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks two programs end to end: each table row has solidforge write a model into a fresh folder,
// runs framepeek on it there, and compares exit status, both output streams and the files with
// pinned values. The table drives everything. One parameterized test body serves all rows, and
// googletest makes a separately named test of each. Rows share no state, since every run gets its
// own folder, but within a row solidforge must finish first because framepeek reads the file it
// writes.
const std::string solidforge = SOLIDFORGE_BIN;
// Like the path above, this comes from a macro that must be defined when this file is compiled, so
// the build decides which binary is tested.
const std::string viewer = FRAMEPEEK_BIN;

struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores; googletest rejects other names when it registers the tests.
    const char* name;
    // Holds the arguments alone, since the program is passed to run separately. In every row the
    // first word also names the model file: "tube ..." leaves tube.obj.
    const char* source;   // solidforge's arguments for the input file
    // The file after -f has to be the one that source produces, or framepeek is pointed at a file
    // this row never made.
    const char* command;  // framepeek's arguments
    // Standard output, either spelled out with text() or as a digest. The rows with -v use the
    // digest and the others the full text, which shows at once what changed when a row fails.
    Pinned out;
    // Pairs of file name and digest. Pinning the input as well tells a change in solidforge from
    // one in framepeek: if the .obj digest differs too, the model itself changed.
    std::vector<PinnedFile> files;  // the input file among them
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a parameter would be printed as raw bytes, pointers included, instead of the two
// commands needed to repeat the run by hand.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << "solidforge " << c.source << "; framepeek " << c.command;
}

// Rows with the same source must carry the same input digest, as the three 82.576 wide tubes do.
// Rows that differ only in -shade also share the copy file's digest and differ in the .ppm alone,
// as tube_turned_near_wire and tube_turned_near_shaded_wire show. The printed counts can be
// checked by hand: the tube with -fh 39 -fv 40 has 39 * 2 * 41 = 3198 vertices and twice as many
// faces, the gear with -t 11 -fv 7 has 11 * 4 * 8 = 352. Type is 1 by default, 2 with -wire and 3
// with -render, whether or not -shade is given.
const std::vector<Case> cases = {
    {"tube_default_view",
     "tube -w 82.576 -d 68.23 -h 7.753 -fh 39 -fv 40 -s 5",
     "-f tube.obj",
     text("tube.obj : Rotate Z 45 X 33 Y 0 Type 1\n3198 vertices, 6396 faces found.\n"),
     {{"copytube.obj", "a9c162d080d63e34fbbf22415307f3a8c81fa47f34d9398e5c2353f688d2fcd5"},
      {"tube.obj", "076db27891d00656db4a5563d58169bdce963ca011940cc1a35e618e389cd3f1"},
      {"tube.ppm", "d0de064803461d5de8ea1e26d29e0c5e55a505daca9664ee050fa447fe449a78"}}},
    {"tube_turned_near_wire",
     "tube -w 82.576 -d 68.23 -h 7.753 -fh 39 -fv 40 -s 5",
     "-f tube.obj -z 17 -x -23 -y 5 -p 300 -wire",
     text("tube.obj : Rotate Z 17 X -23 Y 5 Type 2\n3198 vertices, 6396 faces found.\n"),
     {{"copytube.obj", "954537f7a4c437bb04854e80c14239332622ce74000473f1cf9cd8c909c35659"},
      {"tube.obj", "076db27891d00656db4a5563d58169bdce963ca011940cc1a35e618e389cd3f1"},
      {"tube.ppm", "8ab3036aae3828a9025b03a3e2bfeded707601d06e0f9babd5bbeaf5ed0f252d"}}},
    {"gear_pattern_2_render",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -s 6.5 -sp 2 -sr 0.45",
     "-f gear.obj -render -z 200 -x 71 -y -40",
     text("gear.obj : Rotate Z 200 X 71 Y -40 Type 3\n352 vertices, 704 faces found.\n"),
     {{"copygear.obj", "14542bff2674078147c6e83c370dea14f6dc1b070ad476af648d0e7102805edf"},
      {"gear.obj", "04860649a57200bc00c7601ea37ee715708265456dc21fe331d719a9307c92ee"},
      {"gear.ppm", "c85b2953a2cbe877e4018484884b259aa76b778c3f7f30c3c1a88cf3845686fc"}}},
    {"gear_pattern_minus_1_wire_from_above",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -s 6.5 -sp -1 -sr 1.7",
     "-f gear.obj -wire -z 0 -x 0 -y 0",
     text("gear.obj : Rotate Z 0 X 0 Y 0 Type 2\n352 vertices, 704 faces found.\n"),
     {{"copygear.obj", "3aa2ed648d1d0b38dbb3d7f8398ebff4ae16328aa9425f7b1545a7bf8c96d5d0"},
      {"gear.obj", "86221a92e1dec2657ad033d54bf22f873341e55293f1bf8a5d5346516540bbe9"},
      {"gear.ppm", "fdbf868f34891f666209a6e04d963a5eb052dbb4739c2a64bf0359fc57e00567"}}},
    {"sphere_traced_near",
     "sphere -w 30 -d 20 -h 7.753 -fh 7 -fv 42",
     "-f sphere.obj -v -p 90 -z -30 -x 12",
     digest("d7effa75aa354eebdd03cc7445ec29c20c53d6feadefe979c41528efb7a15754"),
     {{"copysphere.obj", "e7a7ca68e8efac52cf68105970e9cbbaa41531da893f58fe204b5fe8f5f34b40"},
      {"sphere.obj", "b726ddabab3f3c79a774d02924a03cd716856d067dcb07bc318e79a6999530d1"},
      {"sphere.ppm", "29bc06630e2bf228f5def825fd336b83140c2fba1c4f0a9be1b3813100671b05"}}},
    {"cylinder_traced_quietly_wire",
     "cylinder -w 30 -d 20 -h 7.753 -fh 9 -fv 40 -b -c -i",
     "-f cylinder.obj -wire -v -q -z 90 -x 90 -y 90",
     digest("55ae7d5ff68051d3a1e05170b1803d0bb2ce2f05a046718230dc63e00cebc06e"),
     {{"copycylinder.obj", "b76538e0e018525153fa3d124e8d0d41ad61880acacabcfb90100c2b3c2b59d2"},
      {"cylinder.obj", "1f27f432329ebac4bb6e34fcac23e791f83deb56fd8f4989dceb214453216ec8"},
      {"cylinder.ppm", "40135a4fcf8be93c35d7111ceb7e4a296795385f29bda54dc6a04b39759becbf"}}},
    {"tube_turned_behind_the_eye",
     "tube -w 30 -d 20 -h 7.753 -fh 11 -fv 40 -s 5 -sp -1 -sr 0.37",
     "-f tube.obj -render -p -40 -y 33",
     text("tube.obj : Rotate Z 45 X 33 Y 33 Type 3\n902 vertices, 1804 faces found.\n"),
     {{"copytube.obj", "e5e2cc3d2b7bea1b2e5973b7c3cd43ac526bb8abd02ad90fb86cecbef9ff23a0"},
      {"tube.obj", "015a5d46684c52854b63efd9f799b5a9fc088b81d1abb1a2e4b6eb380567be85"},
      {"tube.ppm", "69ad01ecc7e9a6d931e2b1cb2aafa8849eefb7805b0fe6e19445b1d575201f7d"}}},
    {"gear_of_the_demo_without_perspective",
     "gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8",
     "-f gear.obj -p 0 -wire",
     text("gear.obj : Rotate Z 45 X 33 Y 0 Type 2\n120 vertices, 240 faces found.\n"),
     {{"copygear.obj", "6990fad69291bd02e5c0b10d6cef2370c35da787549611f7b6c229ad06ca72aa"},
      {"gear.obj", "0db1bef4f4743b240fb1cabce13671cfd17f7b369aa8efc3ff042ca8dddff7d6"},
      {"gear.ppm", "42d11be6c019e7de267481c6e0c72a1b4b0408b487019ee7864be1a3404dbb89"}}},
    // The shaded view (-shade), with the wire view's edges, behind the eye,
    // traced, on an open solid whose inside shows.
    {"gear_pattern_2_shaded",
     "gear -w 52.3 -d 47.9 -h 7.753 -t 11 -fv 7 -s 6.5 -sp 2 -sr 0.45",
     "-f gear.obj -shade",
     text("gear.obj : Rotate Z 45 X 33 Y 0 Type 1\n352 vertices, 704 faces found.\n"),
     {{"copygear.obj", "3b5cabfa0ccd3521e05e1e4396bbbcfee9f06be0210c7ed3ca23c2e0362f630e"},
      {"gear.obj", "04860649a57200bc00c7601ea37ee715708265456dc21fe331d719a9307c92ee"},
      {"gear.ppm", "4605a3fbec57456b459957099fcd84e0e42724d1be07e7921ca89bf5d10b248e"}}},
    {"tube_turned_near_shaded_wire",
     "tube -w 82.576 -d 68.23 -h 7.753 -fh 39 -fv 40 -s 5",
     "-f tube.obj -shade -wire -z 17 -x -23 -y 5 -p 300",
     text("tube.obj : Rotate Z 17 X -23 Y 5 Type 2\n3198 vertices, 6396 faces found.\n"),
     {{"copytube.obj", "954537f7a4c437bb04854e80c14239332622ce74000473f1cf9cd8c909c35659"},
      {"tube.obj", "076db27891d00656db4a5563d58169bdce963ca011940cc1a35e618e389cd3f1"},
      {"tube.ppm", "e8b2de98664d525539a21933a0827b44890ffd6be629382cf83876f5adf814b1"}}},
    {"tube_turned_behind_the_eye_shaded_render",
     "tube -w 30 -d 20 -h 7.753 -fh 11 -fv 40 -s 5 -sp -1 -sr 0.37",
     "-f tube.obj -shade -render -p -40 -y 33",
     text("tube.obj : Rotate Z 45 X 33 Y 33 Type 3\n902 vertices, 1804 faces found.\n"),
     {{"copytube.obj", "e5e2cc3d2b7bea1b2e5973b7c3cd43ac526bb8abd02ad90fb86cecbef9ff23a0"},
      {"tube.obj", "015a5d46684c52854b63efd9f799b5a9fc088b81d1abb1a2e4b6eb380567be85"},
      {"tube.ppm", "719e6d1b8b471672e91f06a06c44fbfce30bf9d8a89dd18b3a4195b67df0aca5"}}},
    {"open_cylinder_inside_out_shaded_traced",
     "cylinder -w 30 -d 20 -h 7.753 -fh 9 -fv 40 -i",
     "-f cylinder.obj -shade -v -z 30 -x 60",
     digest("67a750018dac5e8d41cfd5b4f44cbef71007bc800a56d5c4723697d5348d419a"),
     {{"copycylinder.obj", "feb4c03171f0be4caf4d1c1dc3caa280e59f02f26bbf8949682e3ba24281ea28"},
      {"cylinder.obj", "009312f803b9e76933d167726f3fa503fcff1d1ac3b6e4e92eb965d3aee9a195"},
      {"cylinder.ppm", "0c322136cafc3350891aa34def73ad084ced4b775c053ff194da1c8f28826ac1"}}},
    // -yup, alone and with -fit, outlined and shaded.
    {"sphere_stood_up_wire",
     "sphere -w 30 -d 20 -h 7.753 -fh 7 -fv 42",
     "-f sphere.obj -yup -wire",
     text("sphere.obj : Rotate Z 45 X 33 Y 0 Type 2\n289 vertices, 574 faces found.\n"),
     {{"copysphere.obj", "22429559114a539ea86c336ede5df2027c5f3a8ec53469c01b5c3fc63fea2bca"},
      {"sphere.obj", "b726ddabab3f3c79a774d02924a03cd716856d067dcb07bc318e79a6999530d1"},
      {"sphere.ppm", "87d177e1850b3be3fc11d72f26aa421438fb157d28b403ae67cc8f57270f9fb6"}}},
    {"gear_of_the_demo_stood_up_fitted",
     "gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8",
     "-f gear.obj -yup -fit",
     text("gear.obj : Rotate Z 45 X 33 Y 0 Type 1\n120 vertices, 240 faces found.\nFit: scale 3.20856 about 0,-5,0\n"),
     {{"copygear.obj", "72b36518e5f9243aae167c9e90fe1b9f0ee1355d9739664ad75c175695336c03"},
      {"gear.obj", "0db1bef4f4743b240fb1cabce13671cfd17f7b369aa8efc3ff042ca8dddff7d6"},
      {"gear.ppm", "75508c5f4728874e525275cca24c175e281ebcc460d197c7193f16bfd01a4eb1"}}},
    {"gear_of_the_demo_stood_up_fitted_shaded_wire_without_perspective",
     "gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8",
     "-f gear.obj -yup -fit -shade -wire -p 0",
     text("gear.obj : Rotate Z 45 X 33 Y 0 Type 2\n120 vertices, 240 faces found.\nFit: scale 3.20856 about 0,-5,0\n"),
     {{"copygear.obj", "f48ff209d03355f5849733fb2e9db9d4db8d46e918507bca3067ef554b96e027"},
      {"gear.obj", "0db1bef4f4743b240fb1cabce13671cfd17f7b369aa8efc3ff042ca8dddff7d6"},
      {"gear.ppm", "4781282b4febd4ffd42668fb74f8b337054159fc9d9d99f6a4cbffada620f063"}}},
};

// Needs no members: the folder and the results are locals of the test body, so nothing carries
// over from one row to the next.
class FramepeekWholeRun : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(FramepeekWholeRun, EveryOutputAsPinned)
{
    const Case& c = GetParam();
    // Declared before both runs and used by the last check, so the files stay in one place for the
    // whole test.
    TempDir dir;
    // Fatal, unlike the checks below: with no model written, framepeek would fail too and bury the
    // real cause under mismatches.
    ASSERT_EQ(run(solidforge, words(c.source), dir.path).status, 0);
    RunResult r = run(viewer, words(c.command), dir.path);
    // From here on the checks are EXPECT, so one run reports every difference in status, streams
    // and files together.
    EXPECT_EQ(r.status, 0);
    // Holds for the traced rows too: what -v prints belongs to standard output and is covered by
    // that row's digest.
    EXPECT_EQ(r.err, "");
    expectpinned("standard output", r.out, c.out);
    expectfiles(dir, c.files);
}

// The lambda replaces googletest's default numbering with the row's name, giving for example
// Runs/FramepeekWholeRun.EveryOutputAsPinned/tube_default_view. A filter on that name therefore
// keeps working when rows are added or reordered.
INSTANTIATE_TEST_SUITE_P(Runs, FramepeekWholeRun, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
