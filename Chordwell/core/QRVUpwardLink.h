#pragma once
#include <functional>
#include <utility>

// How a class reaches a class above it in the framework's folder order
// (Chordwell/README.md) without including it. The lower class owns the link;
// the higher class's source installs the function when the framework is loaded
// (a namespace-scope initialiser in that source file), so every caller finds
// it installed. Until then a call gives the result type's empty value.
template <typename Result, typename... Args>
class QRVUpwardLink {
public:
    using Function = std::function<Result(Args...)>;

    void install(Function f) { function = std::move(f); }
    bool isInstalled() const { return bool(function); }
    Result operator()(Args... args) const { return function ? function(std::forward<Args>(args)...) : Result{}; }

private:
    Function function;
};
