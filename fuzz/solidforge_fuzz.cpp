// The generator's whole run on a fuzzed command line: the input bytes, split
// at NUL bytes, are the arguments after the program name. Output streams are
// discarded, the file is formatted but never written, and the mesh is capped
// so that every run stays small while the refusal paths stay reachable.
//
// A run that ends well has its solid built and written once more, as a
// binary STL file (formatted, not written, like the first), so that every mesh the fuzzer
// finds passes through both writers whether or not its command line holds
// "-o x.stl"; the seeds with -o reach the option's scan and its refusal.
//
// The cap bounds the records a mesh holds, not the counts on the command
// line: an empty mesh passes it whatever the counts, so a run of two
// billion teeth or rings that makes no point goes through the real builder
// and its trace. Such a trace can be billions of lines long, as it should
// be; a run stops once its standard output passes what any mesh under the
// cap can print, so that it is not taken for a hang.
#include "driver.h"
#include "mesh.h"
#include "outfile.h"
#include "settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

using namespace geomesh;

using namespace solidforge;

namespace {

struct Discard : std::streambuf {
    int overflow(int c) override { return c; }
};

// Twice the longest trace of a mesh under the cap (under 9 MB).
constexpr size_t tracebudget = size_t{16} << 20;
constexpr int64_t meshlimit = 200000;

struct TraceTooLong {};

// Standard output, counted through a buffer of its own and then dropped;
// past the budget it throws, which the stream hands on to the run's caller
// (badbit is in its exception mask).
struct CountedDiscard : std::streambuf {
    char buffer[4096];
    size_t left = 0;

    void startrun()
    {
        left = tracebudget;
        setp(buffer, buffer + sizeof buffer);
    }
    void drain()
    {
        const size_t used = static_cast<size_t>(pptr() - pbase());
        if (used > left)
            throw TraceTooLong{};
        left -= used;
        setp(buffer, buffer + sizeof buffer);
    }
    int overflow(int c) override
    {
        drain();
        if (c != traits_type::eof())
            sputc(static_cast<char>(c));
        return traits_type::not_eof(c);
    }
    int sync() override
    {
        drain();
        return 0;
    }
};

CountedDiscard output;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static Discard discard;
    std::cout.rdbuf(&output);
    std::cout.exceptions(std::ios::badbit);
    std::cerr.rdbuf(&discard);
    // What lets an empty mesh of any count through; fail at once if the cap
    // ever refuses an empty mesh.
    Mesh empty;
    if (!allocmesh(empty, 0, 0, meshlimit))
        std::abort();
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
    std::cout.clear();
    output.startrun();
    const int argc = static_cast<int>(words.size());
    RunOptions options;
    options.mostrecords = meshlimit;
    options.output.dryrun = true;
    try {
        // A run that ends well is built once more, its mesh written as STL.
        if (run(argc, argv.data(), options) == 0) {
            const Built built = findshape(argv[1])->build(scan(argc, argv.data()), meshlimit);
            savesolid("fuzz.stl", built.mesh, options.output);
        }
    } catch (const TraceTooLong&) {
    }
    return 0;
}
