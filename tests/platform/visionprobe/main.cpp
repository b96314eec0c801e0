// Starts as the program starts (the recognition threads limited first) and
// prints the thread limit its OpenMP runtime works with, then its arguments.
#include "Platform/vision/RecognitionThreads.h"

#include <cstdio>

int main(int argc, char** argv)
{
    plat::RecognitionThreads::limitBeforeStart(argv);
    std::printf("%d", plat::RecognitionThreads::currentLimit());
    for (int i = 1; i < argc; ++i)
        std::printf(" %s", argv[i]);
    std::printf("\n");
    return 0;
}
