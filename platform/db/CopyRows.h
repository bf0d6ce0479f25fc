#pragma once
// The rows of a table as the server's COPY sends them in text format, kept
// compactly: each row in one piece of a block, its values' offsets first,
// then each value unescaped once and followed by a NUL (as libpq keeps the
// values of a result). Blocks are small enough for the heap to reuse them,
// so reading a table again does not fault in fresh memory.
#include "platform/db/PgText.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCopiedRows {
public:
    explicit TCopiedRows(int columns = 0) : columns_(columns) {}

    int Rows() const { return int(rows_.size()); }
    int Columns() const { return columns_; }

    TCell Cell(int row, int column) const
    {
        const char* base = rows_[size_t(row)];
        const auto* offsets = reinterpret_cast<const uint32_t*>(base);
        const uint32_t start = offsets[column];
        const uint32_t end = offsets[column + 1];
        // A value always holds its NUL: nothing at all is NULL.
        if (start == end)
            return {};
        return {base + start, int(end - start - 1), false};
    }

    // Adds one line of COPY's text format (its newline included or not);
    // false when it has not as many values as columns.
    bool AddLine(const char* line, int size);

private:
    char* Room(size_t bytes);

    int columns_ = 0;
    std::vector<const char*> rows_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t left_ = 0;
};
