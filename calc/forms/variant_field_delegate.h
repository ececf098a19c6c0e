#pragma once
// Edits a variant's input cell with the input form's key filter for its
// field. A key typed on a selected cell starts the cell afresh, as typing
// over a field's selected text does: the filter judges the key against an
// empty field, not after the old text (a time "08:00" takes no sixth
// character).

#include <QStyledItemDelegate>

class VariantFieldDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The next editor opened starts empty: the grid opens it for a key.
    void StartNextEmpty() { NextEmpty = true; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

private:
    mutable bool NextEmpty = false;
};
