#pragma once
#include <QString>
#include <ostream>
#include <vector>

// Readable GoogleTest failure output for Qt texts.
void PrintTo(const QString& text, std::ostream* out);

namespace testenv {

// A node-belonging list (12 entries indexed by node) holding the given nodes.
std::vector<bool> nodeList(std::initializer_list<int> members);

} // namespace testenv
