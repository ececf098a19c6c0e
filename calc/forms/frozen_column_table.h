#pragma once
// A table whose first column stays in view beside the row captions while
// the other columns scroll: a second view of the same cells lies over the
// first column, as high as the table and scrolled with it.

#include <QTableView>

class FrozenColumnTable : public QTableView {
public:
    explicit FrozenColumnTable(QAbstractItemModel* model, QWidget* parent = nullptr);

    // After the first column changed its spans or size.
    void Fit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A column brought into view comes out from under the first.
    void scrollTo(const QModelIndex& index, ScrollHint hint) override;

private:
    QTableView* Frozen;
};
