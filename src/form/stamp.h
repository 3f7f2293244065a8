#pragma once

// Start-up stamps for the benchmarks' breakdown. Only a build with PAGEWISE_STAMPS (the bench
// preset) writes them, as "stamp NAME MILLISECONDS" lines on stderr with the monotonic clock,
// which the watcher that started the program shares; in every other build they are nothing.
#ifdef PAGEWISE_STAMPS
#include <cstdio>
#include <ctime>
#endif

namespace form {

inline void stamp([[maybe_unused]] const char* name)
{
#ifdef PAGEWISE_STAMPS
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "stamp %s %.3f\n", name,
        static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6);
#endif
}

} // namespace form
