// The generator's whole run on a fuzzed command line: the input bytes, split
// at NUL bytes, are the arguments after the program name. Output streams are
// discarded, the file is formatted but never written, and the store is capped
// so that every run stays small while the refusal paths stay reachable.
#include "driver.h"
#include "mesh.h"
#include "outfile.h"
#include "settings.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

using namespace solidforge;

namespace {

struct Discard : std::streambuf {
    int overflow(int c) override { return c; }
};

// Every setting as it stood before the first run, restored before each run.
struct Settings {
    double w, h, d;
    int facv, fach, teeth;
    double pitch, shaft;
    int spattern;
    double spratio;
    bool uppers, lowers, inverse, cap, base, verbose, quiet;
    std::string filnam;
};

Settings current()
{
    return {w, h, d, facv, fach, teeth, pitch, shaft, spattern, spratio,
            uppers, lowers, inverse, cap, base, verbose, quiet, filnam};
}

void restore(const Settings& s)
{
    w = s.w, h = s.h, d = s.d, facv = s.facv, fach = s.fach, teeth = s.teeth;
    pitch = s.pitch, shaft = s.shaft, spattern = s.spattern, spratio = s.spratio;
    uppers = s.uppers, lowers = s.lowers, inverse = s.inverse, cap = s.cap, base = s.base;
    verbose = s.verbose, quiet = s.quiet, filnam = s.filnam;
}

const Settings initial = current();

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static Discard discard;
    std::cout.rdbuf(&discard);
    std::cerr.rdbuf(&discard);
    outfiledryrun = true;
    storecap = 200000;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::vector<std::string> words(1, "solidforge");
    words.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    restore(initial);
    freestore();
    run(static_cast<int>(words.size()), argv.data());
    return 0;
}
