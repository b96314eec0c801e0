#pragma once
#include "Brevant/analysis/fNodeCandidate.h"

#include <cstddef>
#include <iterator>

// The readings of one chord in one key: a run of records in the store of
// their key column. Its elements are the addresses of the records, so that
// a reading is reached with -> as it was when each one lived on the heap;
// the records themselves lie side by side. Valid until the column's store
// changes (the column points its spans at the store again then).
class fNodeCandidateSpan {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = fNodeCandidate*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = fNodeCandidate*;

        iterator() = default;
        explicit iterator(fNodeCandidate* at)
            : at(at)
        {
        }
        fNodeCandidate* operator*() const { return at; }
        iterator& operator++()
        {
            ++at;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++at;
            return before;
        }
        bool operator==(const iterator& other) const { return at == other.at; }
        bool operator!=(const iterator& other) const { return at != other.at; }

    private:
        fNodeCandidate* at = nullptr;
    };

    fNodeCandidateSpan() = default;
    fNodeCandidateSpan(fNodeCandidate* first, size_t count)
        : first(first)
        , count(count)
    {
    }

    iterator begin() const { return iterator(first); }
    iterator end() const { return iterator(first + count); }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    fNodeCandidate* operator[](size_t i) const { return first + i; }
    fNodeCandidate* front() const { return first; }
    fNodeCandidate* back() const { return first + count - 1; }
    fNodeCandidate* data() const { return first; }

private:
    fNodeCandidate* first = nullptr;
    size_t count = 0;
};
