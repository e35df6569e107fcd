// Wall-clock split of a run into its stages, for the benchmarks. Kept only in
// builds configured with -DSTAGE_TIMES=ON; everywhere else these are empty
// inline functions and the programs carry no timer at all.
//
// stagestart() starts the clock of a stage, stagestop(name) adds the time
// since then to the stage `name`; at exit every stage is printed on standard
// error as "stage <name> <milliseconds>", in the order first stopped.
#pragma once

#ifdef STAGE_TIMES

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace geomesh::stagetimes {

struct Stage {
    const char* name;
    double ms;
};

inline Stage stages[16];
inline int nstages = 0;
inline std::chrono::steady_clock::time_point started;

inline void report()
{
    for (int i = 0; i < nstages; ++i)
        std::fprintf(stderr, "stage %s %.1f\n", stages[i].name, stages[i].ms);
}

}  // namespace geomesh::stagetimes

namespace geomesh {

inline void stagestart()
{
    stagetimes::started = std::chrono::steady_clock::now();
}

inline void stagestop(const char* name)
{
    using namespace stagetimes;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    for (int i = 0; i < nstages; ++i) {
        if (std::strcmp(stages[i].name, name) == 0) {
            stages[i].ms += ms;
            return;
        }
    }
    if (nstages == 0)
        std::atexit(report);
    if (nstages < 16)
        stages[nstages++] = {name, ms};
}

}  // namespace geomesh

#else

namespace geomesh {

inline void stagestart() {}
inline void stagestop(const char*) {}

}  // namespace geomesh

#endif
