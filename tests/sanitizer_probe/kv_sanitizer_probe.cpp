// A child program for the tests' own check that a sanitizer report in a
// program they start fails them: it does what the variable
// KV_SANITIZER_PROBE names (an undefined operation, a read past a heap
// block, a leak, or nothing) and then fails the way the configurator does,
// with an error line and exit code 1. Built for the tests only.

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **)
{
    const char *mode = std::getenv("KV_SANITIZER_PROBE");
    if (!mode)
        mode = "";
    // The error line first: the sanitizers end the program without
    // flushing its output.
    std::printf("Error: probe failed as asked\n");
    std::fflush(stdout);
    if (std::strcmp(mode, "undefined") == 0) {
        volatile int largest = 2147483647;
        volatile int sum = largest + argc;
        std::printf("%d\n", sum);
    } else if (std::strcmp(mode, "address") == 0) {
        // Zeroed, so that the only fault in the read is where it reads.
        char *block = static_cast<char *>(std::calloc(4, 1));
        volatile char past = block[argc + 7];
        (void)past;
        std::free(block);
    } else if (std::strcmp(mode, "leak") == 0) {
        void *volatile block = std::malloc(64);
        block = nullptr;
        (void)block;
    }
    return 1;
}
