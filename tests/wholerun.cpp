#include "wholerun.h"

#include "sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

void expectpinned(const std::string& what, const std::string& actual, const Pinned& want)
{
    SCOPED_TRACE(what);
    if (want.sha256.empty())
        EXPECT_EQ(actual, want.text);
    else
        EXPECT_EQ(sha256hex(actual), want.sha256);
}

void expectfiles(const TempDir& dir, const std::vector<PinnedFile>& files)
{
    std::vector<std::string> names;
    for (const PinnedFile& f : files)
        names.push_back(f.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(listdir(dir.path), names);
    for (const PinnedFile& f : files)
        expectpinned(f.name, readfile(dir / f.name), digest(f.sha256));
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> args;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        args.push_back(word);
    return args;
}
