/*
 * Restarts through /proc/self/exe, so the new image starts with the variable in its environment;
 * execv returns only on failure.
 */
#include "Platform/foundation/ProcessRestart.h"

#include <cstdlib>
#include <unistd.h>

namespace plat {

void ProcessRestart::withVariable(const char* name, const char* value, char** argv)
{
    if (std::getenv(name) != nullptr)
        return;
    if (::setenv(name, value, 0) != 0)
        return;
    ::execv("/proc/self/exe", argv);
}

} // namespace plat
