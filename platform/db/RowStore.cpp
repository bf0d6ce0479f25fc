/*
 * Sets up and changes the records that Cell reads. Reset or ResetBlocks starts a result, AddBlock
 * extends it and ForgetBefore drops blocks from the front. Replace, Append and Remove leave the
 * server's rows untouched and work through overlay_ and removed_; Cell looks in overlay_ first, so
 * a changed row hides the fetched one.
 */
#include "platform/db/RowStore.h"

#include <stdexcept>

void TRowStore::Reset(std::shared_ptr<PGresult> result, std::shared_ptr<const TCopiedRows> copied)
{
    Clear();
    result_ = std::move(result);
    if (result_ && PQresultStatus(result_.get()) == PGRES_TUPLES_OK) {
        baseRows_ = PQntuples(result_.get());
        columns_ = PQnfields(result_.get());
        // Copied rows with a different column count are ignored, and the rows in the result itself
        // are used.
        if (copied && copied->Columns() == columns_) {
            copied_ = std::move(copied);
            baseRows_ = copied_->Rows();
        }
    }
    total_ = baseRows_;
}

void TRowStore::ResetBlocks(std::shared_ptr<PGresult> result)
{
    Reset(result);
    if (baseRows_ == 0)
        return;
    blockRows_ = baseRows_;
    blocks_.push_back(std::move(result));
}

void TRowStore::AddBlock(std::shared_ptr<PGresult> block)
{
    const int rows = block ? PQntuples(block.get()) : 0;
    if (rows == 0)
        return;
    // Only the last block may be short; records never move.
    if (blockRows_ == 0 || baseRows_ % blockRows_ != 0 || rows > blockRows_)
        throw std::logic_error("TRowStore: a block after the last one");
    blocks_.push_back(std::move(block));
    baseRows_ += rows;
    // Records added by the client come after the server's rows.
    if (total_ < baseRows_)
        total_ = baseRows_;
}

void TRowStore::ForgetBefore(int record)
{
    // With 100 rows to a block and record 250, blocks 0 and 1 go and record 200 is the first still
    // held. The last block stays in any case.
    while (blockRows_ > 0 && blocks_.size() > 1 && (forgotten_ + 1) * blockRows_ <= record) {
        blocks_.erase(blocks_.begin());
        ++forgotten_;
    }
}

void TRowStore::Clear()
{
    result_.reset();
    copied_.reset();
    blocks_.clear();
    blockRows_ = forgotten_ = 0;
    baseRows_ = columns_ = total_ = 0;
    overlay_.clear();
    removed_.clear();
}

TRowValues TRowStore::Copy(int record) const
{
    TRowValues out(static_cast<size_t>(columns_));
    for (int c = 0; c < columns_; ++c) {
        const TCell cell = Cell(record, c);
        if (!cell.null)
            out[size_t(c)] = TCellValue::Of(QByteArray(cell.data, cell.size));
    }
    return out;
}

// The row needs an entry for each column, since Cell indexes it without a check.
void TRowStore::Replace(int record, TRowValues values) { overlay_[record] = std::move(values); }

int TRowStore::Append(TRowValues values)
{
    const int record = total_++;
    overlay_[record] = std::move(values);
    return record;
}

void TRowStore::Remove(int record)
{
    if (removed_.size() <= size_t(record))
        removed_.resize(size_t(total_), false);
    removed_[size_t(record)] = true;
    // Only the client's copy of the row is freed; the record's number stays taken, so later
    // records do not shift.
    overlay_.erase(record);
}
