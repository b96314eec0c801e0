/*
 * Keeps a stack with one flag per open transaction: begin() pushes the parent's flag (false at the
 * outermost level) and commit() pops it. The setter and getter act on the top; with none open the
 * setter is ignored and commit() does nothing.
 */
#include "Platform/graphics/Transaction.h"

#include <vector>

namespace plat {

namespace {
// One entry per open transaction: whether it disables actions.
std::vector<bool>& openTransactions()
{
    static std::vector<bool> stack;
    return stack;
}
} // namespace

void Transaction::begin()
{
    auto& stack = openTransactions();
    stack.push_back(!stack.empty() && stack.back());
}

void Transaction::commit()
{
    auto& stack = openTransactions();
    if (!stack.empty())
        stack.pop_back();
}

void Transaction::setDisableActions(bool disable)
{
    auto& stack = openTransactions();
    if (!stack.empty())
        stack.back() = disable;
}

bool Transaction::disableActions()
{
    auto& stack = openTransactions();
    return !stack.empty() && stack.back();
}

} // namespace plat
