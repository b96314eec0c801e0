#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace testenv {

// Sets (or unsets) an environment variable for the lifetime of the guard and
// puts back the value it had before, so that a test which points
// BREVANT_RESOURCES or the like elsewhere leaves the next test of the same
// process the variable it started with.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const QByteArray& value)
        : variable(name)
        , previous(current(name))
    {
        qputenv(variable, value);
    }

    // Unsets the variable.
    explicit ScopedEnvironmentVariable(const char* name)
        : variable(name)
        , previous(current(name))
    {
        qunsetenv(variable);
    }

    ~ScopedEnvironmentVariable()
    {
        if (previous)
            qputenv(variable, *previous);
        else
            qunsetenv(variable);
    }

    // Changes the value again; the destructor still puts back the first one.
    void set(const QByteArray& value) { qputenv(variable, value); }

    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    static std::optional<QByteArray> current(const char* name)
    {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qgetenv(name);
    }

    const char* variable;
    std::optional<QByteArray> previous;
};

} // namespace testenv
