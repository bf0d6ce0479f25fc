#pragma once
// The records of an open dataset: the server's result (or the rows COPY
// sent, or the blocks of rows a cursor gave), read in place, plus the
// records changed or added since they were fetched. Record numbers are
// stable for the life of the result; the result's rows come first.
#include "platform/db/CopyRows.h"
#include "platform/db/PgText.h"

#include <libpq-fe.h>
#include <memory>
#include <unordered_map>
#include <vector>

class TRowStore {
public:
    // `copied`, when given, holds the rows; `result` then only describes
    // the columns.
    void Reset(std::shared_ptr<PGresult> result, std::shared_ptr<const TCopiedRows> copied = {});
    void Clear();

    int Columns() const { return columns_; }
    // Records ever held, removed ones included.
    int Capacity() const { return total_; }

    TCell Cell(int record, int column) const
    {
        if (!overlay_.empty()) {
            if (auto it = overlay_.find(record); it != overlay_.end())
                return it->second[size_t(column)].Cell();
        }
        if (record >= baseRows_)
            return {};
        if (copied_)
            return copied_->Cell(record, column);
        PGresult* r = result_.get();
        int row = record;
        if (blockRows_ > 0) {
            if (record < forgotten_ * blockRows_)
                return {};
            r = blocks_[size_t(record / blockRows_ - forgotten_)].get();
            row = record % blockRows_;
        }
        if (PQgetisnull(r, row, column))
            return {};
        return {PQgetvalue(r, row, column), PQgetlength(r, row, column), false};
    }

    // Read in blocks: `result` holds the first rows; every block added
    // after it holds as many rows, but for the last.
    void ResetBlocks(std::shared_ptr<PGresult> result);
    void AddBlock(std::shared_ptr<PGresult> block);
    bool InBlocks() const { return blockRows_ > 0; }
    // The blocks wholly before `record` are let go; their records read as
    // nothing from then on.
    void ForgetBefore(int record);
    bool Forgotten(int record) const { return blockRows_ > 0 && record < forgotten_ * blockRows_; }
    bool AnyForgotten() const { return forgotten_ > 0; }

    TRowValues Copy(int record) const;
    void Replace(int record, TRowValues values);
    int Append(TRowValues values);
    void Remove(int record);
    bool Removed(int record) const { return size_t(record) < removed_.size() && removed_[size_t(record)]; }

private:
    std::shared_ptr<PGresult> result_;
    std::shared_ptr<const TCopiedRows> copied_;
    // The blocks still held, the first being block number forgotten_.
    std::vector<std::shared_ptr<PGresult>> blocks_;
    int blockRows_ = 0;
    int forgotten_ = 0;
    int baseRows_ = 0;
    int columns_ = 0;
    int total_ = 0;
    std::unordered_map<int, TRowValues> overlay_;
    std::vector<bool> removed_;
};
