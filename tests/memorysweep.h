// A run repeated under every address-space limit at which some allocation
// of it fails: from the least limit at which it ends as it does without one,
// down a few pages at a time to where the program can no longer start. Each
// allocation the run makes is then the one that fails in some attempt, and
// every attempt must end either whole or with the program's own report.
#pragma once

#include "testutil.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// What a run left: its streams and status, and every file in its folder.
struct RunRecord {
    RunResult result;
    std::map<std::string, std::string> files;
};

enum class Ending {
    whole,        // as without a limit
    outofmemory,  // "Error : Out of memory", status 1, nothing half written
    notstarted,   // status 127 and nothing done: the dynamic loader ran out
    other,        // anything else, a fault
};

struct Attempt {
    long long limit;
    Ending ending;
    RunResult result;
};

inline std::map<std::string, std::string> folderfiles(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : listdir(dir))
        files[name] = readfile(dir + "/" + name);
    return files;
}

inline bool startsas(const std::string& text, const std::string& whole)
{
    return whole.compare(0, text.size(), text) == 0;
}

// Every file either as it stood before the run or as the whole run leaves
// it: nothing half written, no temporary file.
inline bool onlywholefiles(const RunRecord& got, const RunRecord& before, const RunRecord& whole)
{
    for (const auto& [name, text] : got.files) {
        auto was = before.files.find(name);
        auto made = whole.files.find(name);
        bool kept = was != before.files.end() && was->second == text;
        if (!kept && (made == whole.files.end() || made->second != text))
            return false;
    }
    return true;
}

// The report may follow the messages the whole run prints before the point
// where memory ran out, and the output may stop anywhere short of its end.
inline Ending ending(const RunRecord& got, const RunRecord& before, const RunRecord& whole)
{
    const RunResult& r = got.result;
    const std::string report = "Error : Out of memory\n";
    if (r.status == whole.result.status && r.out == whole.result.out && r.err == whole.result.err &&
        got.files == whole.files)
        return Ending::whole;
    if (r.status == 127 && r.out.empty() && got.files == before.files)
        return Ending::notstarted;
    const bool reported = r.err.ends_with(report) &&
                          startsas(r.err.substr(0, r.err.size() - report.size()), whole.result.err);
    if (r.status == 1 && reported && startsas(r.out, whole.result.out) && onlywholefiles(got, before, whole))
        return Ending::outofmemory;
    return Ending::other;
}

struct Sweep {
    RunRecord whole;                // the run without a limit
    std::vector<Attempt> attempts;  // every limited run, in the order made
};

// Runs `program` with `args` in a fresh folder that `prepare` fills, first
// without a limit, then under the limits above, the least whole one found
// by halving between nothing and a gigabyte; a few attempts in a row that
// do not start end the sweep.
inline Sweep sweepmemory(const std::string& program, const std::vector<std::string>& args,
                         const std::function<void(const TempDir&)>& prepare)
{
    // The limits under which one allocation fails and none before it span
    // some 90 KB at the least in these runs (malloc's heap grows 128 KB at
    // a time), so steps of four pages meet every allocation.
    constexpr long long step = 16384;
    RunRecord before;
    {
        TempDir dir;
        prepare(dir);
        before.files = folderfiles(dir.path);
    }
    auto record = [&](long long limit) {
        TempDir dir;
        prepare(dir);
        RunRecord got{run(program, args, dir.path, {.memory = limit}), {}};
        got.files = folderfiles(dir.path);
        return got;
    };
    Sweep sweep{record(-1), {}};
    auto attempt = [&](long long limit) {
        const RunRecord got = record(limit);
        const Ending e = ending(got, before, sweep.whole);
        sweep.attempts.push_back({limit, e, got.result});
        return e;
    };
    long long low = 0, high = 1LL << 30;
    if (attempt(high) != Ending::whole)
        return sweep;
    while (high - low > step) {
        const long long mid = (low + high) / 2 / step * step;
        if (attempt(mid) == Ending::whole)
            high = mid;
        else
            low = mid;
    }
    for (long long limit = high - step, unstarted = 0; limit > 0 && unstarted < 4; limit -= step)
        unstarted = attempt(limit) == Ending::notstarted ? unstarted + 1 : 0;
    return sweep;
}

// Every attempt ended whole, with the report, or before the program began,
// and some ran out of memory: the sweep reached the allocations it is for.
inline void expectonlyreported(const Sweep& sweep)
{
    int reported = 0;
    for (const Attempt& a : sweep.attempts) {
        EXPECT_NE(a.ending, Ending::other) << "limit " << a.limit << ": status " << a.result.status
                                           << ", standard error [" << a.result.err << "]";
        reported += a.ending == Ending::outofmemory;
    }
    EXPECT_GT(reported, 0);
}
