/*
 * Builds a modal dialog with a combo box of input fields and a line for the values. On accept it
 * returns the field's command-line option, an "=" and the typed text; on cancel it returns
 * nothing.
 */
#include "variants_sweep_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "fields.h"

namespace {

// Room for the hint on two lines.
constexpr int kSweepDialogWidth = 620;

}  // namespace

std::optional<std::string> AskSweep(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8("Перебор значений"));
    auto* fields = new QComboBox;
    fields->setObjectName(QStringLiteral("SweepField"));
    for (const InputField& field : InputFields())
        fields->addItem(QString::fromUtf8(field.Caption), QString::fromLatin1(field.Option));
    auto* range = new QLineEdit;
    range->setObjectName(QStringLiteral("SweepRange"));
    range->setPlaceholderText(QString::fromUtf8("от..до/шаг"));
    auto* hint = new QLabel(QString::fromUtf8(
        "Значения от..до или от..до/шаг, как в поле: 400..500/50, 14,2..16/0,2; время — "
        "07:30..08:30/15 (шаг в минутах). Без шага — шаг 1."));
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("Добавить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    // Each label's letter takes the keyboard to its box.
    layout->addRow(QString::fromUtf8("&Поле:"), fields);
    layout->addRow(QString::fromUtf8("&Значения:"), range);
    layout->addRow(hint);
    layout->addRow(buttons);
    // The width is fixed and the height is taken from the layout's size hint.
    dialog.resize(kSweepDialogWidth, dialog.sizeHint().height());
    // The field is most often the one on top; the range is typed first.
    range->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The values are not checked here; they are passed on exactly as typed, even when empty.
    return (fields->currentData().toString() + QLatin1Char('=') + range->text()).toStdString();
}
