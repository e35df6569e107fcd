// A file's format told by the ending of its name, as both programs' -o
// tell it: the ending in any letter case ("G.STL", "gear.Png"), ASCII letters
// only, so that no locale changes the answer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace geomesh {

// Whether `name` ends in `ending`, which is written in small letters.
inline bool endsinnocase(std::string_view name, std::string_view ending)
{
    auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [&lower](char want, char got) { return lower(got) == want; });
}

}  // namespace geomesh
