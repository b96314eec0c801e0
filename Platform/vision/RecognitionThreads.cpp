#include "Platform/vision/RecognitionThreads.h"
#include "Platform/foundation/ProcessRestart.h"

#include <omp.h>

#include <string>

namespace plat {

void RecognitionThreads::limitBeforeStart(char** argv)
{
    // The runtime already read the environment: the program starts again
    // with the variable set. When that fails we go on with the default.
    ProcessRestart::withVariable(kVariable, std::to_string(kLimit).c_str(), argv);
}

int RecognitionThreads::currentLimit()
{
    return omp_get_thread_limit();
}

} // namespace plat
