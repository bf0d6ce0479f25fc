// What a dataset shows: filter, sort order, searching and bookmarks.
#include "platform/db/DataSet.h"

#include "platform/db/DbValue.h"
#include "platform/db/FilterExpression.h"

#include <QCollator>
#include <algorithm>
#include <optional>

namespace {

// One column of the sort order. Both vectors run parallel to the list of records being sorted:
// entry i belongs to records[i], not to record number i. For a text column values only tells null
// from non-null, and the strings are compared through collated; for other kinds collated stays
// empty.
struct SortKeyColumn {
    const TField* field = nullptr;
    bool descending = false;
    std::vector<TDbValue> values;
    std::vector<std::optional<QCollatorSortKey>> collated;  // text columns
};

}  // namespace

// ---- filter ----

std::vector<int> TDataSet::FilteredRecords()
{
    // The text filter and the handler can both be in force. The text is tested first, and the
    // handler is asked only about records the text let through. A blank filter text counts as
    // none.
    const bool byText = filtered_ && !filter_.trimmed().isEmpty();
    const bool byEvent = filtered_ && OnFilterRecord;
    // The parsed expression is kept between rebuilds. Whoever changes filter_ or filterOptions_
    // must reset it, or the old filter would go on being applied.
    if (byText && !filterExpr_)
        filterExpr_ = std::make_unique<TFilterExpression>(filter_, *this, filterOptions_);
    std::vector<int> records;
    const int capacity = store_.Capacity();
    records.reserve(size_t(capacity));
    // Runs over the store's slots in rising order, so the result is in rising record number, with
    // gaps where records were removed. SortRecords relies on this order for ties.
    for (int r = 0; r < capacity; ++r) {
        if (store_.Removed(r))
            continue;
        bool accept = !byText || filterExpr_->Matches(r);
        // accept is true when the handler is called; the handler clears it to hide the record.
        if (accept && byEvent) {
            // The handler reads the record being tested through the fields.
            const TDataSetState previous = state_;
            filterRecord_ = r;
            state_ = dsFilter;
            try {
                OnFilterRecord(*this, accept);
            } catch (...) {
                // The state is put back on a raise too, otherwise the dataset would stay in
                // dsFilter and its fields would go on reading the tested record.
                filterRecord_ = -1;
                state_ = previous;
                throw;
            }
            filterRecord_ = -1;
            state_ = previous;
        }
        if (accept)
            records.push_back(r);
    }
    return records;
}

// view_ lists the visible record numbers in display order. It is replaced only after filtering and
// sorting have both succeeded. Positions in the old view mean nothing afterwards, so the caller
// has to set pos_ again.
void TDataSet::RebuildView()
{
    // A filter or an order is applied to every row.
    if (filtered_ || !sortedFields_.trimmed().isEmpty())
        FetchAll();
    std::vector<int> records = FilteredRecords();
    SortRecords(records);
    view_ = std::move(records);
}

// After a filter setting changed on an open dataset: the first visible
// record becomes current. A bad filter raises before the view changes.
void TDataSet::ReapplyFilter()
{
    RebuildView();
    // An empty view has position -1 with both bof_ and eof_ set; otherwise the position is 0 and
    // only bof_ is set.
    pos_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    Notify(TDataEvent::DataSetChanged);
    Fire(AfterScroll);
}

// Common path of the three filter setters. When live is false the setting is only stored and waits
// for a later rebuild; when it is true the view is rebuilt at once, and undo puts the setting back
// if that raises.
void TDataSet::ChangeFilter(bool live, const std::function<void()>& change, const std::function<void()>& undo)
{
    // Checked before change() runs, so a raise here leaves the setting untouched.
    if (live)
        CheckBrowseMode();
    change();
    if (!live)
        return;
    // A filter that cannot be applied leaves the one that was.
    try {
        ReapplyFilter();
    } catch (...) {
        undo();
        throw;
    }
}

void TDataSet::SetFilter(const QString& filter)
{
    if (filter == filter_)
        return;
    const QString old = filter_;
    // A new text matters at once only if the dataset is open and filtering is on. Both lambdas
    // drop the parsed expression, since the one in memory belongs to the text being replaced. They
    // run before this method returns, so they may capture locals by reference.
    ChangeFilter(
        active_ && filtered_, [&] { filter_ = filter; filterExpr_.reset(); },
        [&] { filter_ = old; filterExpr_.reset(); });
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    // Undo can simply negate the value because an unchanged one has already returned above. The
    // parsed expression stays, as neither the text nor the options changed.
    ChangeFilter(active_, [&] { filtered_ = filtered; }, [&] { filtered_ = !filtered; });
}

void TDataSet::SetFilterOptions(TFilterOptions options)
{
    if (options == filterOptions_)
        return;
    const TFilterOptions old = filterOptions_;
    // The options are built into the parsed expression, so changing them drops it just as a new
    // text does.
    ChangeFilter(
        active_ && filtered_, [&] { filterOptions_ = options; filterExpr_.reset(); },
        [&] { filterOptions_ = old; filterExpr_.reset(); });
}

// ---- sort ----

void TDataSet::SortRecords(std::vector<int>& records) const
{
    if (sortedFields_.trimmed().isEmpty())
        return;
    std::vector<SortKeyColumn> keys;
    // Parts are separated by semicolons, and empty ones are skipped. For example "A desc; B" gives
    // two keys: A descending, then B ascending for records equal on A.
    for (QString part : sortedFields_.split(u';')) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        const QStringList words = part.split(u' ', Qt::SkipEmptyParts);
        SortKeyColumn key;
        key.field = &FieldByName(words[0]);
        // A part is a field name, optionally followed by asc or desc in either case. A third word
        // or another second word raises.
        if (words.size() > 2 ||
            (words.size() == 2 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) != 0 &&
             words[1].compare(QLatin1String("asc"), Qt::CaseInsensitive) != 0))
            Error(QStringLiteral("Invalid sort order '%1'").arg(sortedFields_));
        key.descending = words.size() == 2 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        keys.push_back(std::move(key));
    }
    // Keys are read once per record; strings are compared by the locale's
    // collation through precomputed sort keys.
    QCollator collator{QLocale()};
    for (SortKeyColumn& key : keys) {
        const bool text = DbValueKindOf(*key.field) == TDbValue::String;
        key.values.reserve(records.size());
        if (text)
            key.collated.reserve(records.size());
        for (int r : records) {
            const TCell cell = store_.Cell(r, key.field->Index());
            if (text) {
                // The bool is never compared; it only marks the entry as not null, so that the
                // comparison goes on to the collation key.
                key.values.push_back(cell.null ? TDbValue() : TDbValue::OfBool(false));
                key.collated.push_back(cell.null ? std::nullopt
                                                 : std::optional(collator.sortKey(key.field->StringOf(cell))));
            } else {
                key.values.push_back(TDbValue::FromCell(*key.field, cell));
            }
        }
    }
    // Positions are sorted instead of the records, because the key columns are indexed by
    // position. With records {4, 7, 9} and a sorted order of {2, 0, 1} the result is {9, 4, 7}.
    std::vector<int> order(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The sort is stable, so records equal on all keys keep the order they came in.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        for (const SortKeyColumn& key : keys) {
            const TDbValue& va = key.values[size_t(a)];
            const TDbValue& vb = key.values[size_t(b)];
            int c = 0;
            // The -1 for a null is turned round by a descending key like any other result, so
            // there nulls come last. Handling nulls first also guarantees that the collation keys
            // read below are present.
            if (va.IsNull() || vb.IsNull())
                c = va.IsNull() == vb.IsNull() ? 0 : (va.IsNull() ? -1 : 1);  // NULLs first
            else if (!key.collated.empty())
                c = key.collated[size_t(a)]->compare(*key.collated[size_t(b)]);
            else
                c = CompareDbValues(va, vb, false).value_or(0);
            // The first key that differs decides. Values that CompareDbValues cannot compare count
            // as equal, which leaves the decision to the next key.
            if (c != 0)
                return key.descending ? c > 0 : c < 0;
        }
        // Equal records must give false both ways, as std::stable_sort requires.
        return false;
    });
    std::vector<int> sorted;
    sorted.reserve(records.size());
    for (int i : order)
        sorted.push_back(records[size_t(i)]);
    records = std::move(sorted);
}

void TDataSet::SetSortedFields(const QString& fields)
{
    if (fields == sortedFields_)
        return;
    if (active_) {
        // On an open dataset the mode is checked and the remaining rows are fetched before the
        // order is changed. On a closed one the text is only stored, and a mistake in it shows
        // when the order is applied.
        CheckBrowseMode();
        FetchAll();
    }
    const QString old = sortedFields_;
    sortedFields_ = fields;
    if (!active_)
        return;
    // Back to the server's order, then the new one; the current record stays.
    const int current = CurrentRecord();
    // The order does not change which records are visible, so the filter is not run again. Sorting
    // by record number first makes ties independent of the previous order.
    std::vector<int> records = view_;
    std::sort(records.begin(), records.end());
    try {
        SortRecords(records);
    } catch (...) {
        // Only the copy was being sorted, so view_ still matches the order restored here.
        sortedFields_ = old;
        throw;
    }
    view_ = std::move(records);
    // The current record is found again by its number, since its position has probably changed.
    pos_ = current >= 0 ? ViewPosition(current) : (view_.empty() ? -1 : 0);
    Notify(TDataEvent::DataSetChanged);
}

// ---- searching ----

int TDataSet::ViewPosition(int record) const
{
    const auto it = std::find(view_.begin(), view_.end(), record);
    return it == view_.end() ? -1 : int(it - view_.begin());
}

// Returns a position in view_, not a record number: the first match in display order, or -1.
// Records hidden by the filter are not found.
int TDataSet::FindInView(const std::vector<TField*>& fields, const QVariantList& values, TLocateOptions options) const
{
    if (fields.empty())
        Error(QStringLiteral("No key fields to search on"));
    // Rows not yet fetched must be searched too.
    FetchAll();
    if (size_t(values.size()) != fields.size())
        Error(QStringLiteral("%1 key fields but %2 values to search for").arg(fields.size()).arg(values.size()));
    const bool caseInsensitive = options & loCaseInsensitive;
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options & loPartialKey;
    // With loBlanksAside a whole key is trimmed at both ends, but a partial key only at the start,
    // because its trailing blanks are part of the prefix. So " AB " becomes "AB ", which matches
    // "AB C" but not "ABC".
    const auto fara = [partial, blanks = bool(options & loBlanksAside)](const QString& s) {
        if (!blanks)
            return s;
        if (!partial)
            return s.trimmed();
        qsizetype i = 0;
        while (i < s.size() && s.at(i).isSpace())
            ++i;
        return s.mid(i);
    };
    // The values searched for, read as the fields' types once.
    std::vector<TDbValue> keys;
    for (size_t k = 0; k < fields.size(); ++k) {
        const TDbValue v = TDbValue::FromVariant(values[qsizetype(k)]);
        const std::optional<TDbValue> typed = v.CoercedTo(DbValueKindOf(*fields[k]));
        if (!typed)
            return -1;  // a text that is no number cannot equal a number
        keys.push_back(*typed);
        if (keys.back().kind == TDbValue::String)
            keys.back().s = fara(keys.back().s);
    }
    for (size_t p = 0; p < view_.size(); ++p) {
        const int record = view_[p];
        bool match = true;
        for (size_t k = 0; k < fields.size() && match; ++k) {
            const TField& f = *fields[k];
            const TCell cell = store_.Cell(record, f.Index());
            const TDbValue& key = keys[k];
            if (key.IsNull() || cell.null) {
                // Null matches only null; an empty text is not a null.
                match = key.IsNull() && cell.null;
            } else if (key.kind == TDbValue::String) {
                const QString s = fara(f.StringOf(cell));
                // loPartialKey affects text keys only. An empty partial key matches any text that
                // is not null.
                match = partial ? s.startsWith(key.s, cs) : s.compare(key.s, cs) == 0;
            } else {
                // Values that cannot be compared give no result, which is not equal to 0, so they
                // do not match here, although the sort treats them as ties.
                match = CompareDbValues(TDbValue::FromCell(f, cell), key, caseInsensitive) == 0;
            }
        }
        if (match)
            return int(p);
    }
    return -1;
}

void TDataSet::ScrollToFound(int position)
{
    Fire(BeforeScroll);
    MoveTo(position);
    // Both flags are cleared even when the record found is the first or the last one.
    bof_ = eof_ = false;
    Fire(AfterScroll);
}

bool TDataSet::Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options)
{
    CheckActive();
    CheckBrowseMode();
    // When nothing is found the position stays and no scroll event fires.
    const int position = FindInView(FieldList(keyFields), values, options);
    if (position < 0)
        return false;
    ScrollToFound(position);
    return true;
}

// Reads from the first matching record without moving to it or firing scroll events. The search is
// on whole keys and case-sensitive. One result field gives its value, several give a list in the
// order asked for, and no match gives an invalid QVariant.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultFields)
{
    CheckActive();
    const std::vector<TField*> results = FieldList(resultFields);
    const int position = FindInView(FieldList(keyFields), values, 0);
    if (position < 0)
        return {};
    const int record = view_[size_t(position)];
    if (results.size() == 1)
        return results[0]->VariantOf(store_.Cell(record, results[0]->Index()));
    QVariantList out;
    for (const TField* f : results)
        out << f->VariantOf(store_.Cell(record, f->Index()));
    return out;
}

// ---- bookmarks ----

TBookmark TDataSet::GetBookmark() const
{
    OpenIfPending();
    if (!active_ || pos_ < 0)
        return {};
    // The record number is kept, not the position, so a bookmark survives a new sort order.
    return {CurrentRecord(), load_};
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    OpenIfPending();
    // The bookmark must carry the present load_, and its record must be in the view: one hidden by
    // the filter is not valid until it is shown again.
    return active_ && !bookmark.IsNull() && bookmark.load == load_ && ViewPosition(bookmark.record) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    CheckBrowseMode();
    if (!BookmarkValid(bookmark))
        Error(QStringLiteral("Record not found"));
    ScrollToFound(ViewPosition(bookmark.record));
}
