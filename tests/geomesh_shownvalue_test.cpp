// How a user's value is shown in an error or warning line: as it stands
// when it holds no control character, else with each control character and
// each backslash escaped; and the file name of a failed write shown so.
#include "runend.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

using namespace geomesh;

TEST(ShownValue, ControlCharactersEscapedAndNothingElse)
{
    struct Case {
        const char* name;
        std::string_view value;
        std::string shown;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"empty", "", ""},
        {"a plain name", "models/gear.obj", "models/gear.obj"},
        {"a space, a quote, a tilde", "Bob's \"house\" ~1.obj", "Bob's \"house\" ~1.obj"},
        {"a backslash alone is kept", "a\\nb", "a\\nb"},
        {"UTF-8 is kept", "zahnr\xc3\xa4"
                          "d.obj",
         "zahnr\xc3\xa4"
         "d.obj"},
        {"bytes from 0x80 up are kept", "\x80\x9f\xff", "\x80\x9f\xff"},
        {"a line break", "1\n2", "1\\n2"},
        {"a tab", "a\tb", "a\\tb"},
        {"a carriage return", "a\rb", "a\\rb"},
        {"the first control character", "a\x01"
                                        "b",
         "a\\x01b"},
        {"the last below the space", "\x1f", "\\x1f"},
        {"the space is none", " ", " "},
        {"delete", "\x7f", "\\x7f"},
        {"a terminal's escape", "\x1b[31mred", "\\x1b[31mred"},
        {"a NUL", "a\0b"sv, "a\\x00b"},
        {"hex digits after an escape", "\x0b"
                                       "ab",
         "\\x0bab"},
        {"a backslash beside a control character is doubled", "a\\b\n", "a\\\\b\\n"},
        {"only control characters", "\n\n\t", "\\n\\n\\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownvalue(c.value), c.shown);
    }
}

// The name of a file that could not be written, as both programs report it.
TEST(ShownValue, FailedWriteShowsTheNameEscaped)
{
    struct Case {
        const char* name;
        std::string file;
        std::string line;
    };
    const Case cases[] = {
        {"a plain name", "gear.obj", "Error : Cannot write gear.obj\n"},
        {"a line break", "gear\n.obj", "Error : Cannot write gear\\n.obj\n"},
        {"a backslash alone", "C:\\gear.obj", "Error : Cannot write C:\\gear.obj\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream captured;
        std::streambuf* const before = std::cerr.rdbuf(captured.rdbuf());
        const bool written = reportwrite(Written::failed, "Error : Cannot write ", c.file);
        std::cerr.rdbuf(before);
        EXPECT_FALSE(written);
        EXPECT_EQ(captured.str(), c.line);
    }
}
