#pragma once
// dBase tables (.dbf) over shapelib, in place of the BDE and TDbf tables:
// the declaration files, the bank files filled from templates, the transfer
// totals kept for the cumulation and the outside files taken over.
//
// A table is named by a folder (DatabaseName) and a file name (TableName,
// ".dbf" added when it has no extension) or by a full path. Windows paths
// (".\Data") are read with "/", and a name that differs from the file on
// disk only by case still finds it. Texts are converted in CodePage
// (Windows-1250 unless a file format names another).
//
// Reading and writing go through fields named as the SQL datasets name them
// (FieldByName("x").AsInteger(), SetAsString ...). A value is never written
// cut or rounded past the field's width: a number that does not fit and a
// text longer than its field are refused with a message naming the field,
// unless the caller asks for the text to be cut. Blank fields read as NULL.
#include "platform/core/Component.h"
#include "platform/core/Currency.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbValue.h"
#include "platform/files/TextCodec.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TDbfTable;
struct TExprNode;

// One field of a table: C character, N numeric (F float reads the same),
// D date, L logical; other kinds (M memo ...) read as their stored text.
struct TDbfFieldDef {
    QString Name;
    char Type = 'C';
    int Width = 0;
    int Decimals = 0;

    friend bool operator==(const TDbfFieldDef&, const TDbfFieldDef&) = default;
};

// What a text longer than its C field does: raise, or lose its end.
enum class TDbfTextFit { Refuse, Cut };

class TDbfField {
public:
    TDbfField(TDbfTable* table, int index, TDbfFieldDef def, int offset);
    TDbfField(const TDbfField&) = delete;
    TDbfField& operator=(const TDbfField&) = delete;

    QString FieldName() const { return def_.Name; }
    char FieldType() const { return def_.Type; }
    int Width() const { return def_.Width; }
    int Decimals() const { return def_.Decimals; }
    int Index() const { return index_; }
    const TDbfFieldDef& Def() const { return def_; }
    // As the SQL datasets type their fields: ftString, ftInteger/ftLargeint
    // (N without decimals), ftFloat, ftDate, ftBoolean, ftMemo.
    TFieldType DataType() const;

    // The current record's value. NULL (a blank field) reads as "", 0,
    // false or an invalid date. A number with decimals read as a whole
    // number is rounded to the nearest, a half to the even neighbour.
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    // Typed: QString, qlonglong (N without decimals), double, QDate, bool;
    // an invalid QVariant for NULL.
    QVariant AsVariant() const;
    QVariant Value() const { return AsVariant(); }
    // The current record's bytes of the field as stored, for a reader that
    // decodes each value once itself; empty when the record is shorter
    // (blank). Valid until the table moves.
    QByteArrayView Stored() const;

    // Setting needs the table in Edit or Append state. An invalid date or
    // an empty text makes a field other than C blank.
    void SetAsString(const QString& value, TDbfTextFit fit = TDbfTextFit::Refuse);
    void SetAsInteger(int value) { SetAsLargeInt(value); }
    void SetAsLargeInt(qint64 value);
    void SetAsFloat(double value);
    void SetAsCurrency(const Currency& value);
    void SetAsBoolean(bool value);
    void SetAsDateTime(const QDateTime& value);
    void SetAsDate(const QDate& value);
    // By the value's type; NULL clears the field.
    void SetValue(const QVariant& value, TDbfTextFit fit = TDbfTextFit::Refuse);
    // A code held in a numeric field (a personal code): its digits as they
    // stand, a leading zero kept, right-justified. Refused unless it is
    // digits alone within the field's width.
    void SetAsDigits(const QString& digits);
    void Clear();

private:
    friend class TDbfTable;

    QByteArray Raw() const;
    QByteArray RawOf(const QByteArray& record) const;
    TDbValue ValueOf(const QByteArray& record) const;
    TDbValue::Kind ValueKind() const;
    QString Describe() const;
    void Store(const QByteArray& bytes);
    void StoreNumber(const QString& plain, const QString& shown);
    void StoreText(const QString& value, TDbfTextFit fit);
    [[noreturn]] void CannotHold(const QString& what) const;
    [[noreturn]] void NotConvertible(const QString& text) const;

    TDbfTable* table_;
    int index_;
    TDbfFieldDef def_;
    int offset_;
};

class TDbfTable : public TComponent {
public:
    explicit TDbfTable(TComponent* owner = nullptr, const QString& name = QString());
    ~TDbfTable() override;

    // Set while the table is closed; they take effect at the next Open.
    QString DatabaseName;  // the folder; empty: the current folder
    QString TableName;     // "min.dbf", "3a" (".dbf" added), or a full path
    ::CodePage CodePage = ::CodePage::Windows1250;
    bool ReadOnly = false;
    // Deleted records are skipped unless this is set, as the old tables did.
    bool ShowDeleted = false;

    // The file the names point at ("Data/viramente.dbf"), relative paths
    // against the current folder, before the search that ignores case.
    QString FilePath() const;
    // Splits a full path into DatabaseName and TableName.
    void SetFilePath(const QString& path);
    bool Exists() const;

    // Creates (or replaces) the file with these fields and no records; the
    // table must be closed and stays closed. Names are upper-cased.
    void CreateTable(const std::vector<TDbfFieldDef>& fields);
    // Replaces this table's file by a byte-for-byte copy of a template (a
    // dBase file); the table must be closed.
    void CopyFrom(const QString& templatePath);
    // Copies this table's file byte for byte to another path (created or
    // overwritten); pending changes are written first.
    void CopyTo(const QString& targetPath);

    // ---- state and navigation ----
    void Open();
    void Close();
    bool Active() const { return handle_ != nullptr; }
    void SetActive(bool active);
    TDataSetState State() const { return state_; }
    // Records visible (not deleted, or ShowDeleted; matching the filter).
    int RecordCount() const;
    // Records in the file, deleted ones included.
    int PhysicalRecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const;  // 1-based among the visible records
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }

    // ---- fields ----
    int FieldCount() const { return int(fields_.size()); }
    std::vector<TDbfFieldDef> FieldDefs() const;
    QStringList FieldNames() const;
    TDbfField& Fields(int index) const;
    // Case-insensitive; raises a message naming the field and the file.
    TDbfField& FieldByName(const QString& name) const;
    TDbfField* FindField(const QString& name) const;

    // ---- editing ----
    // Append adds a blank record at the end when posted; Edit changes the
    // current one. Moving, Locate and Close post a pending change.
    void Append();
    void Edit();
    void Post();
    void Cancel();
    // Marks the current record deleted (the file keeps it until packed).
    void Delete();
    bool IsDeleted() const;
    bool Modified() const { return modified_; }
    // Removes every record (zap), open or closed; the header, fields and
    // code page of the file stay as they were.
    void EmptyTable();

    // ---- searching and filtering ----
    // keyFields "a;b": the first visible record whose fields equal the
    // values, compared by the field's type ("5" finds 5).
    bool Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options = 0);
    bool Locate(const QString& field, const QVariant& value, TLocateOptions options = 0);
    // The filter syntax of the SQL datasets: "luna = 3 and anul = 2012",
    // "tip = 1 or tip = 2", "nume = 'Pop*'". A text that is not a valid
    // filter raises when the filter is applied.
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);
    TFilterOptions FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(TFilterOptions options);

    // The language driver byte of the header (0xC8 Windows-1250, 0x64
    // CP852), 0 when closed.
    int LanguageDriver() const;
    // The file actually open (after the search that ignores case).
    QString OpenPath() const { return openPath_; }

private:
    friend class TDbfField;
    class FilterEvaluator;

    QString TableLabel() const;
    [[noreturn]] void Error(const QString& message) const;
    void CheckActive() const;
    void CheckInactive(const QString& operation) const;
    void CheckWritable() const;
    void CheckBrowseMode();
    QByteArray ReadRecord(int record) const;
    // A read-only table's record, in its block (valid until the next call).
    const char* RecordData(int record) const;
    void WriteRecord(int record, const QByteArray& bytes);
    void LoadCurrent();
    void RebuildView();
    bool Visible(int record, const QByteArray& bytes) const;
    void MoveTo(int position);
    void PrepareFilter();
    void ApplyFilterChange();
    std::vector<TDbfField*> FieldList(const QString& names) const;
    void CloseHandle();

    void* handle_ = nullptr;  // shapelib's DBFHandle
    QString openPath_;
    int recordLength_ = 0;
    int languageDriver_ = 0;
    std::vector<std::unique_ptr<TDbfField>> fields_;

    std::vector<int> view_;  // record numbers (0-based) in file order
    int pos_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    TDataSetState state_ = dsInactive;
    QByteArray buffer_;  // the current record, or the one being edited
    bool modified_ = false;
    bool readOnlyOpen_ = false;
    mutable QByteArray block_;  // records read at once (read-only tables)
    mutable int blockFirst_ = 0;
    mutable int blockCount_ = 0;

    QString filter_;
    bool filtered_ = false;
    TFilterOptions filterOptions_ = 0;
    std::unique_ptr<TExprNode> filterRoot_;
};

// Copies a dBase file byte for byte (created or overwritten); raises a
// message naming the file when the source is missing or not a dBase file,
// or the target cannot be written.
void CopyDbfFile(const QString& sourcePath, const QString& targetPath);
