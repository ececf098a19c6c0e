/*
 * Line-edit cells get the key filter of the input field their row holds, and an editor the grid
 * flagged through StartNextEmpty opens blank instead of loading the cell's text.
 */
#include "variant_field_delegate.h"

#include <QLineEdit>

#include "key_filters.h"
#include "variants_model.h"

QWidget* VariantFieldDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        if (const InputField* field = VariantsModel::FieldAt(index.row()))
            InstallKeyFilter(edit, field->Filter);
    return editor;
}

void VariantFieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (NextEmpty && edit) {
        NextEmpty = false;
        edit->clear();
        return;
    }
    // The flag is reset on every call, so it never carries over to a later editor.
    NextEmpty = false;
    QStyledItemDelegate::setEditorData(editor, index);
}
