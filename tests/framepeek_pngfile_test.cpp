// PNG files written through libpng and read back through it: which names
// make one, pictures of few and of many colours pixel for pixel, the
// encoding each gets, and the failures that leave the old file alone.
#include "outfile.h"
#include "pngfile.h"
#include "pngread.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace geomesh;

using namespace framepeek;

namespace {

// A picture of its own bytes.
struct Made {
    int width, height;
    std::vector<unsigned char> rgb;
    RgbImage image() const { return {width, height, rgb.data()}; }
};

// `colours` different colours, one after another along the rows, then the
// first again to the end.
Made withcolours(int width, int height, int colours)
{
    Made m{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height * 3)};
    for (size_t n = 0; n < m.rgb.size() / 3; ++n) {
        const int c = static_cast<int>(n) < colours ? static_cast<int>(n) : 0;
        m.rgb[n * 3] = static_cast<unsigned char>(c & 255);
        m.rgb[n * 3 + 1] = static_cast<unsigned char>(c >> 8);
        m.rgb[n * 3 + 2] = 7;
    }
    return m;
}

Made noise(int width, int height)
{
    std::mt19937 random(7);
    Made m{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height * 3)};
    for (unsigned char& byte : m.rgb)
        byte = static_cast<unsigned char>(random() & 255);
    return m;
}

// Long runs of five colours, as in an outline picture.
Made outline()
{
    const unsigned char colours[5][3] = {{255, 255, 192}, {192, 192, 192}, {128, 128, 128}, {64, 64, 64}, {0, 0, 255}};
    Made m{800, 600, std::vector<unsigned char>(800 * 600 * 3)};
    for (size_t n = 0; n < 800 * 600; ++n) {
        const unsigned char* c = colours[(n / 37 + n / 800) % 5];
        m.rgb[n * 3] = c[0], m.rgb[n * 3 + 1] = c[1], m.rgb[n * 3 + 2] = c[2];
    }
    return m;
}

}  // namespace

TEST(PngFile, NamesThatMakeOne)
{
    struct Case {
        const char* name;
        bool png;
    };
    const Case cases[] = {
        {"gear.png", true},
        {"gear.PNG", true},
        {"gear.Png", true},
        {"gear.pNg", true},
        {".png", true},
        {"out/gear.png", true},
        {"gear.ppm", false},
        {"gear", false},
        {"png", false},
        {"gearpng", false},
        {"gear.png.ppm", false},
        {"gear.jpng", false},
        {"gear.pn", false},
        {"gear.png/", false},
        {"gear.png ", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pngname(c.name), c.png) << '"' << c.name << '"';
}

TEST(PngFile, PixelsAsWritten)
{
    struct Case {
        const char* name;
        Made made;
        int colourtype;
        int palettesize;
    };
    const Case cases[] = {
        {"an outline picture", outline(), PNG_COLOR_TYPE_PALETTE, 5},
        {"one colour", withcolours(16, 12, 1), PNG_COLOR_TYPE_PALETTE, 1},
        {"256 colours", withcolours(40, 30, 256), PNG_COLOR_TYPE_PALETTE, 256},
        {"257 colours", withcolours(40, 30, 257), PNG_COLOR_TYPE_RGB, 0},
        {"the 257th in the last pixel", withcolours(257, 1, 257), PNG_COLOR_TYPE_RGB, 0},
        {"256 in every pixel there is", withcolours(16, 16, 256), PNG_COLOR_TYPE_PALETTE, 256},
        {"noise, reduced size", noise(256, 192), PNG_COLOR_TYPE_RGB, 0},
        {"noise, odd size", noise(33, 29), PNG_COLOR_TYPE_RGB, 0},
        {"noise, whole frame", noise(800, 600), PNG_COLOR_TYPE_RGB, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(writepng(dir / "p.png", c.made.image()), PngWritten::whole);
        PngHeader header;
        const Decoded d = decodepng(readfile(dir / "p.png"), &header);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, c.made.width);
        EXPECT_EQ(d.height, c.made.height);
        EXPECT_TRUE(d.rgb == c.made.rgb);
        EXPECT_EQ(header.bitdepth, 8);
        EXPECT_EQ(header.colourtype, c.colourtype);
        EXPECT_EQ(header.palettesize, c.palettesize);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"p.png"});
    }
}

TEST(PngFile, ReplacesAnOldFile)
{
    TempDir dir;
    writetext(dir / "p.png", "the old picture");
    const Made made = outline();
    ASSERT_EQ(writepng(dir / "p.png", made.image()), PngWritten::whole);
    EXPECT_TRUE(decodepng(readfile(dir / "p.png")).rgb == made.rgb);
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"p.png"});
}

// libpng refuses a picture without pixels; a folder that is not there takes
// no file. Either way the old file stays and no temporary is left, on the
// unnamed-file route and the named one.
TEST(PngFile, FailuresLeaveTheOldFile)
{
    const Made made = outline();
    struct Case {
        const char* name;
        RgbImage image;
        const char* file;
        PngWritten written;
    };
    const Case cases[] = {
        {"no columns", {0, 600, made.rgb.data()}, "p.png", PngWritten::noencode},
        {"no rows", {800, 0, made.rgb.data()}, "p.png", PngWritten::noencode},
        {"no folder", made.image(), "none/p.png", PngWritten::nowrite},
    };
    for (bool named : {false, true}) {
        OutFileOptions options;
        options.namedonly = named;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (named ? ", named temporary" : ", unnamed file"));
            TempDir dir;
            writetext(dir / "p.png", "the old picture");
            EXPECT_EQ(writepng(dir / c.file, c.image, options), c.written);
            EXPECT_EQ(readfile(dir / "p.png"), "the old picture");
            EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"p.png"});
        }
    }
}
