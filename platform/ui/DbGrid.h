#pragma once
// The data grid: a table model over a data source's dataset and the view
// that shows it. Rows are the dataset's visible records, read on demand
// (nothing is copied), and the current record is the current row both
// ways: moving the dataset moves the selection and selecting a row moves
// the dataset. The grid only shows; records are edited in the windows'
// panels.
#include "platform/core/Component.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/DbControls.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

// One column of a grid.
struct TColumn {
    TColumn(QString fieldName = QString(), QString title = QString(), int width = 0)
        : FieldName(std::move(fieldName)), Title(std::move(title)), Width(width)
    {
    }

    QString FieldName;
    // Empty: the field's DisplayLabel, else its name.
    QString Title;
    // Pixels; 0 takes the field's DisplayWidth in average characters.
    int Width = 0;
    bool Visible = true;
    // Unset: the field's alignment.
    std::optional<TAlignment> Alignment;
    // Empty: the field's own DisplayFormat.
    QString DisplayFormat;
};

class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridModel(QObject* parent = nullptr);

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // Empty: every visible field of the dataset, in its order.
    const std::vector<TColumn>& Columns() const { return columns_; }
    void SetColumns(std::vector<TColumn> columns);

    // The columns shown, with the field each reads (null when the dataset
    // has no such field).
    const TColumn& ShownColumn(int column) const { return shown_[size_t(column)].column; }
    TField* FieldAt(int column) const;
    // The current record's row; -1 when there is none.
    int CurrentRow() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // The dataset moved to another record (or reopened).
    void currentRowChanged(int row);

private:
    struct Shown {
        TColumn column;
        int field = -1;
    };
    void reload();
    void recordChanged();
    void currentValuesChanged();
    void connectSource();
    QString cellText(int row, const Shown& shown) const;

    QPointer<TDataSource> source_;
    std::vector<TColumn> columns_;
    std::vector<Shown> shown_;
    int rows_ = 0;
    int lastCurrent_ = -1;
    QList<QMetaObject::Connection> connections_;
};

enum TDBGridOption : unsigned {
    dgTitles = 1,
    dgIndicator = 2,
    dgColLines = 4,
    dgRowLines = 8,
    dgTabs = 16,
    dgRowSelect = 32,
    dgAlwaysShowSelection = 64,
};
using TDBGridOptions = unsigned;

class TDBGrid : public QTableView, public TComponent {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~TDBGrid() override;

    TDataSource* DataSource() const { return model_->DataSource(); }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const { return model_->DataSet(); }
    const std::vector<TColumn>& Columns() const { return model_->Columns(); }
    void SetColumns(std::vector<TColumn> columns);
    TDBGridModel* Model() const { return model_; }

    TDBGridOptions Options() const { return options_; }
    void SetOptions(TDBGridOptions options);
    // The column of the current cell, and its field.
    int SelectedIndex() const;
    void SetSelectedIndex(int column);
    TField* SelectedField() const;

    QFont TitleFont() const;
    void SetTitleFont(const QFont& font);
    // An invalid colour gives every row the same background.
    QColor AlternateRowColor() const { return alternateRowColor_; }
    void SetAlternateRowColor(const QColor& color);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    std::function<void(QChar& key)> OnKeyPress;
    std::function<void()> OnDblClick, OnEnter, OnExit;
    std::function<void(int column)> OnCellClick;

protected:
    // Key handling in the old order: KeyDown for every key, KeyPress for
    // the characters (which never move the grid), KeyUp on release.
    // Descendants replace them; the base raises the events.
    virtual void KeyDown(int& key, int shift);
    virtual void KeyPress(QChar& key);
    virtual void KeyUp(int& key, int shift);

    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followDataSet();
    void moveDataSetTo(int row);
    void applyOptions();
    void applyWidths();

    TDBGridModel* model_;
    TDBGridOptions options_ = dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs;
    QColor alternateRowColor_;
    bool syncing_ = false;
    int columnBeforeReset_ = 0;
};
