// A stand-in for the family-file helper that misbehaves in the way its first argument names,
// so that tests can see what the program makes of a reader that crashes, hangs or runs wild.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "crash") == 0)
        std::raise(SIGSEGV);
    if (std::strcmp(mode, "hang") == 0)
        std::this_thread::sleep_for(std::chrono::hours(1));
    if (std::strcmp(mode, "spin") == 0) {
        volatile unsigned long turns = 0;
        for (;;)
            turns = turns + 1;
    }
    if (std::strcmp(mode, "eat-memory") == 0) {
        std::vector<std::vector<char>> eaten;
        for (;;)
            eaten.emplace_back(std::size_t(64) << 20, 'x');
    }
    if (std::strcmp(mode, "refuse") == 0) {
        std::fputs("The file is not what it should be.", stdout);
        return 1;
    }
    // "succeed-silently": claims success without writing the tables.
    return 0;
}
