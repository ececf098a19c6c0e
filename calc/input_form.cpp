/*
 * Shows the calculator's input window and ties it to the cost model. The constructor builds the
 * window from the control table, looks up each control by name and calls FormCreate last. Typing
 * into the students or seats field proposes a bus count into Edit12. "Рассчитать" copies every
 * field text and check state into CostInputs and runs Calculate with the form's Guard. The outcome
 * then picks a message box, a return to the mileage field, or the report on Form2.
 */
#include "input_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "form_builder.h"
#include "help_popup.h"
#include "message_boxes.h"
#include "results_form.h"

namespace {

using K = ControlKind;
using F = KeyFilterKind;

// Each entry gives one control's kind, name, rectangle, starting text, tab order and key filter.
// Constructor lookups rely on these names. Decimal defaults such as "20,5" are written with a
// comma. Edit12's "-" is replaced by the proposed count as the form opens.
const ControlEntry kInputControls[] = {
    {.kind = K::Label, .name = "Label1", .rect = {8, 8, 537, 25}, .text = "Исходные данные",
     .style = TextStyle::Bold, .centred = true},
    {.kind = K::Label, .name = "Label2", .rect = {8, 40, 433, 25}, .text = "Количество студентов, чел"},
    {.kind = K::Edit, .name = "Edit1", .rect = {448, 40, 97, 25}, .text = "450", .tabOrder = 1,
     .filter = F::Integer, .helpContext = 2},
    {.kind = K::Label, .name = "Label3", .rect = {8, 64, 433, 25},
     .text = "Вместимость одного автобуса, чел"},
    {.kind = K::Edit, .name = "Edit2", .rect = {448, 64, 97, 25}, .text = "50", .tabOrder = 2,
     .filter = F::Integer, .helpContext = 3},
    {.kind = K::Label, .name = "Label11", .rect = {8, 88, 433, 25},
     .text = "Оптимальное количество автобусов"},
    {.kind = K::Edit, .name = "Edit12", .rect = {448, 88, 97, 24}, .text = "-", .tabOrder = 14,
     .filter = F::Integer},
    {.kind = K::Label, .name = "Label4", .rect = {8, 136, 433, 25},
     .text = "Дневной пробег всех автобусов (до места назначения), км"},
    {.kind = K::Edit, .name = "Edit3", .rect = {448, 136, 97, 25}, .text = "212", .tabOrder = 3,
     .filter = F::Decimal},
    {.kind = K::Label, .name = "Label9", .rect = {8, 160, 433, 25},
     .text = "Дневной пробег одного автобуса (до места стоянки), км"},
    {.kind = K::Edit, .name = "Edit10", .rect = {448, 160, 97, 25}, .text = "20,5", .tabOrder = 12,
     .filter = F::Decimal},
    {.kind = K::Label, .name = "Label5", .rect = {8, 200, 433, 25},
     .text = "Расход бензина одним автобусом, л на 100 км"},
    {.kind = K::Edit, .name = "Edit4", .rect = {448, 200, 97, 25}, .text = "20", .tabOrder = 4,
     .filter = F::Decimal},
    {.kind = K::Label, .name = "Label6", .rect = {8, 224, 433, 25},
     .text = "Цена одного литра бензина, руб"},
    {.kind = K::Edit, .name = "Edit5", .rect = {448, 224, 97, 25}, .text = "14,2", .tabOrder = 5,
     .filter = F::Decimal},
    {.kind = K::Label, .name = "Label7", .rect = {8, 248, 433, 25},
     .text = "Месячная зарплата водителя, руб в месяц на 1 чел"},
    {.kind = K::Edit, .name = "Edit6", .rect = {448, 248, 97, 25}, .text = "2000", .tabOrder = 6,
     .filter = F::Decimal},
    {.kind = K::CheckBox, .name = "CheckBox1", .rect = {8, 272, 433, 25},
     .text = "Месячная зарплата кондуктора, руб в месяц на 1 чел", .tabOrder = 0, .checked = true},
    {.kind = K::Edit, .name = "Edit7", .rect = {448, 272, 97, 25}, .text = "1000", .tabOrder = 7,
     .filter = F::Decimal},
    {.kind = K::CheckBox, .name = "CheckBox2", .rect = {8, 296, 433, 25},
     .text = "Отчисления на амортизацию, руб в месяц на 1 автобус", .tabOrder = 9, .checked = true},
    {.kind = K::Edit, .name = "Edit8", .rect = {448, 296, 97, 25}, .text = "1000", .tabOrder = 8,
     .filter = F::Decimal},
    {.kind = K::Label, .name = "Label8", .rect = {8, 344, 433, 25},
     .text = "Количество рабочих дней в месяце"},
    {.kind = K::Edit, .name = "Edit9", .rect = {447, 344, 97, 25}, .text = "24", .tabOrder = 11,
     .filter = F::Integer},
    {.kind = K::Label, .name = "Label10", .rect = {8, 368, 433, 25},
     .text = "Время начала занятий, ЧЧ:ММ"},
    {.kind = K::Edit, .name = "Edit11", .rect = {447, 368, 97, 25}, .text = "08:15", .tabOrder = 13,
     .filter = F::Time},
    {.kind = K::Button, .name = "Button1", .rect = {160, 408, 233, 25}, .text = "Рассчитать",
     .tabOrder = 10},
};

std::string TextOf(const QLineEdit* edit)
{
    // QString::toStdString gives UTF-8, the encoding the model's texts and messages use.
    return edit->text().toStdString();
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    SetUpFixedForm(this, QStringLiteral("Экономическая задача"), QSize(556, 440), 1);
    SetFormBackground(this, palette().color(QPalette::Button));
    setFont(VerdanaFont());

    // This must run before the lookups below, because Control finds each widget by the name given
    // in the table.
    BuildControls(this, kInputControls);
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    CheckBox2 = Control<QCheckBox>(this, "CheckBox2");
    Edit1 = Control<QLineEdit>(this, "Edit1");
    Edit2 = Control<QLineEdit>(this, "Edit2");
    Edit3 = Control<QLineEdit>(this, "Edit3");
    Edit4 = Control<QLineEdit>(this, "Edit4");
    Edit5 = Control<QLineEdit>(this, "Edit5");
    Edit6 = Control<QLineEdit>(this, "Edit6");
    Edit7 = Control<QLineEdit>(this, "Edit7");
    Edit8 = Control<QLineEdit>(this, "Edit8");
    Edit9 = Control<QLineEdit>(this, "Edit9");
    Edit10 = Control<QLineEdit>(this, "Edit10");
    Edit11 = Control<QLineEdit>(this, "Edit11");
    Edit12 = Control<QLineEdit>(this, "Edit12");
    Button1 = Control<QPushButton>(this, "Button1");

    // Only students and seats trigger a new proposal; typing into any other field, Edit12
    // included, leaves the count as it stands.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::EditsChange);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::EditsChange);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    InstallHelp(this);
    // No control is named to take the focus first: it goes to the first
    // one in the tab order.
    CheckBox1->setFocus();
    // This runs after every pointer is set, because FormCreate reads Edit1, Edit2 and Edit12.
    FormCreate();
}

void TForm1::FormCreate()
{
    // The proposal comes first, so that the guard below starts from the count worked out from the
    // default 450 students and 50 seats.
    EditsChange();
    // A non-empty result is the conversion error for Edit12's text; the form still opens, showing
    // it in an error box.
    const std::string error = InitGuard(Guard, TextOf(Edit12));
    if (!error.empty())
        ShowErrorBox(this, QString::fromStdString(error));
}

void TForm1::EditsChange()
{
    const TextResult proposal = ProposeBusCount(TextOf(Edit1), TextOf(Edit2));
    // On a failed proposal Edit12 keeps its previous text, and the error is shown each time the
    // text changes.
    if (!proposal.ok()) {
        ShowErrorBox(this, QString::fromStdString(proposal.error));
        return;
    }
    Edit12->setText(QString::fromStdString(proposal.text));
}

CostInputs TForm1::GatherInputs() const
{
    CostInputs inputs;
    inputs.Students = TextOf(Edit1);
    inputs.BusCapacity = TextOf(Edit2);
    inputs.BusCount = TextOf(Edit12);
    inputs.MileageAll = TextOf(Edit3);
    inputs.MileageToParking = TextOf(Edit10);
    inputs.FuelRate = TextOf(Edit4);
    inputs.FuelPrice = TextOf(Edit5);
    inputs.DriverSalary = TextOf(Edit6);
    inputs.ConductorSalary = TextOf(Edit7);
    inputs.Depreciation = TextOf(Edit8);
    inputs.WorkDays = TextOf(Edit9);
    inputs.ClassStart = TextOf(Edit11);
    inputs.WithConductor = CheckBox1->isChecked();
    inputs.WithDepreciation = CheckBox2->isChecked();
    return inputs;
}

void TForm1::Button1Click()
{
    // The Guard that FormCreate set up is passed on each click, so a change of bus count is judged
    // against the last one it holds.
    const CalcResult result = Calculate(GatherInputs(), Guard);
    const QString message = QString::fromStdString(result.message);
    switch (result.outcome) {
    case CalcOutcome::InvalidInput:
        ShowMessage(this, message);
        break;
    // The message asks the user to recount the mileage for the new count.
    case CalcOutcome::BusCountChanged:
        ShowMessage(this, message);
        // The mileage depends on the bus count: invite the user to redo it.
        activateWindow();
        // Focusing and selecting the mileage text lets the user type over it at once.
        Edit3->setFocus();
        Edit3->selectAll();
        break;
    case CalcOutcome::Done:
        // With no Form2 the finished report is not shown anywhere.
        if (Form2)
            Form2->ShowReport(result.report);
        break;
    case CalcOutcome::Error:
        ShowErrorBox(this, message);
        break;
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The base handler runs first; `closed` is emitted only when the event is still accepted after
    // it, so a refused close emits nothing.
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
