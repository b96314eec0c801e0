#include "Platform/vision/RecognitionThreads.h"

#include <omp.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace plat {

void RecognitionThreads::limitBeforeStart(char** argv)
{
    if (std::getenv(kVariable) != nullptr)
        return;
    const std::string value = std::to_string(kLimit);
    if (::setenv(kVariable, value.c_str(), 0) != 0)
        return;
    // The runtime already read the environment: the program starts again
    // with the variable set. When that fails we go on with the default.
    ::execv("/proc/self/exe", argv);
}

int RecognitionThreads::currentLimit()
{
    return omp_get_thread_limit();
}

} // namespace plat
