#pragma once
// The records of an open dataset: the server's result (or the rows COPY
// sent), read in place, plus the records changed or added since they were
// fetched. Record numbers are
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
        if (PQgetisnull(r, record, column))
            return {};
        return {PQgetvalue(r, record, column), PQgetlength(r, record, column), false};
    }

    TRowValues Copy(int record) const;
    void Replace(int record, TRowValues values);
    int Append(TRowValues values);
    void Remove(int record);
    bool Removed(int record) const { return size_t(record) < removed_.size() && removed_[size_t(record)]; }

private:
    std::shared_ptr<PGresult> result_;
    std::shared_ptr<const TCopiedRows> copied_;
    int baseRows_ = 0;
    int columns_ = 0;
    int total_ = 0;
    std::unordered_map<int, TRowValues> overlay_;
    std::vector<bool> removed_;
};
