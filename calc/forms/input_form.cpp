#include "input_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

#include "fields.h"
#include "form_builder.h"
#include "help_popup.h"
#include "message_boxes.h"
#include "results_form.h"
#include "side_window_items.h"

namespace {

// Where each field stands, top to bottom: the control that carries its
// caption (a label, or the check box that decides on the field) and its edit
// field, keyed by the edit's name. Texts, key filters and help contexts come
// from the field table.
struct FieldPlace {
    const char* edit;
    const char* caption;
    ControlRect captionRect;
    ControlRect editRect;
    int editTab;
    int captionTab = -1;  // check boxes only; labels take no focus
};

const FieldPlace kFieldPlaces[] = {
    {"Edit1", "Label2", {8, 40, 433, 25}, {448, 40, 97, 25}, 1},
    {"Edit2", "Label3", {8, 64, 433, 25}, {448, 64, 97, 25}, 2},
    {"Edit12", "Label11", {8, 88, 433, 25}, {448, 88, 97, 24}, 14},
    {"Edit3", "Label4", {8, 136, 433, 25}, {448, 136, 97, 25}, 3},
    {"Edit10", "Label9", {8, 160, 433, 25}, {448, 160, 97, 25}, 12},
    {"Edit4", "Label5", {8, 200, 433, 25}, {448, 200, 97, 25}, 4},
    {"Edit5", "Label6", {8, 224, 433, 25}, {448, 224, 97, 25}, 5},
    {"Edit6", "Label7", {8, 248, 433, 25}, {448, 248, 97, 25}, 6},
    {"Edit7", "CheckBox1", {8, 272, 433, 25}, {448, 272, 97, 25}, 7, 0},
    {"Edit8", "CheckBox2", {8, 296, 433, 25}, {448, 296, 97, 25}, 8, 9},
    {"Edit9", "Label8", {8, 344, 433, 25}, {447, 344, 97, 25}, 11},
    {"Edit11", "Label10", {8, 368, 433, 25}, {447, 368, 97, 25}, 13},
};

// The heading, each field's caption and edit, and the button, in the order
// they are created.
std::vector<ControlEntry> InputControls()
{
    std::vector<ControlEntry> controls {{.kind = ControlKind::Label,
        .name = "Label1",
        .rect = {8, 8, 537, 25},
        .text = "Исходные данные",
        .style = TextStyle::Bold,
        .centred = true}};
    for (const FieldPlace& place : kFieldPlaces) {
        const InputField& field = *InputFieldByControl(place.edit);
        ControlEntry caption {.kind = ControlKind::Label,
            .name = place.caption,
            .rect = place.captionRect,
            .text = field.Caption};
        if (const CheckField* box = CheckFieldByControl(place.caption)) {
            caption.kind = ControlKind::CheckBox;
            caption.tabOrder = place.captionTab;
            caption.checked = box->DefaultChecked;
        }
        controls.push_back(caption);
        controls.push_back({.kind = ControlKind::Edit,
            .name = place.edit,
            .rect = place.editRect,
            .text = field.DefaultText,
            .tabOrder = place.editTab,
            .filter = field.Filter,
            .helpContext = field.HelpContext});
    }
    controls.push_back({.kind = ControlKind::Button,
        .name = "Button1",
        .rect = {160, 408, 233, 25},
        .text = "Рассчитать",
        .tabOrder = 10});
    return controls;
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    SetUpFixedForm(this, QStringLiteral("Экономическая задача"), QSize(556, 440), 1);
    SetFormBackground(this, palette().color(QPalette::Button));
    setFont(VerdanaFont());

    BuildControls(this, InputControls());
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    Edit3 = Control<QLineEdit>(this, "Edit3");
    Edit12 = Control<QLineEdit>(this, "Edit12");
    Button1 = Control<QPushButton>(this, "Button1");

    // The document hears of each change before anyone else does.
    for (const InputField& field : InputFields())
        connect(Control<QLineEdit>(this, field.Control), &QLineEdit::textChanged, this,
            [this, &field](const QString& text) { EditsChange(field, text); });
    for (const CheckField& box : CheckFields())
        connect(Control<QCheckBox>(this, box.Control), &QCheckBox::toggled, this,
            [this, &box](bool checked) {
                if (Inputs.Inputs().*box.Member == checked)
                    return;
                Inputs.Check(box.Member, checked);
                if (!Showing)
                    emit InputsChanged();
            });
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    AddRoutesItem(this, [this] { emit RoutesRequested(); });
    AddVariantsItem(this, [this] { emit VariantsRequested(); });
    InstallHelp(this);
    // No control is named to take the focus first: it goes to the first
    // one in the tab order.
    CheckBox1->setFocus();
    FormCreate();
}

void TForm1::FormCreate()
{
    ShowProposal(Inputs.ProposeBusCount());
    const std::string error = Inputs.InitGuard();
    if (!error.empty())
        ShowErrorBox(this, QString::fromStdString(error));
}

void TForm1::EditsChange(const InputField& field, const QString& text)
{
    const std::string typed = text.toStdString();
    const bool changes = Inputs.Inputs().*field.Member != typed;
    const std::string error = Inputs.Type(field.Member, typed);
    if (ProposesBusCount(field.Member))
        ShowProposal(error);
    if (changes && !Showing)
        emit InputsChanged();
}

void TForm1::ShowProposal(const std::string& error)
{
    if (!error.empty()) {
        ShowErrorBox(this, QString::fromStdString(error));
        return;
    }
    Edit12->setText(QString::fromStdString(Inputs.Inputs().BusCount));
}

CostInputs TForm1::GatherInputs() const
{
    return Inputs.Inputs();
}

void TForm1::PutRouteMileage(const std::string& mileageText, int64_t busCount)
{
    Inputs.PutRouteMileage(mileageText, busCount);
    ShowDocument();
    emit InputsChanged();
}

void TForm1::PutInputs(const CostInputs& inputs, bool busCountGiven)
{
    Inputs.PutInputs(inputs, busCountGiven);
    ShowDocument();
    emit InputsChanged();
}

void TForm1::ShowDocument()
{
    Showing = true;
    // Only the fields that differ, top to bottom as the table has them:
    // the document holds their texts already, so nothing is proposed over
    // them, and a field left alone keeps its cursor and undo.
    for (const InputField& field : InputFields()) {
        auto* edit = Control<QLineEdit>(this, field.Control);
        const QString text = QString::fromStdString(Inputs.Inputs().*field.Member);
        if (edit->text() != text)
            edit->setText(text);
    }
    for (const CheckField& box : CheckFields())
        Control<QCheckBox>(this, box.Control)->setChecked(Inputs.Inputs().*box.Member);
    Showing = false;
}

void TForm1::Button1Click()
{
    const CostInputs inputs = GatherInputs();
    const CalcResult result = Inputs.Calculate();
    const QString message = QString::fromStdString(result.Message);
    switch (result.Outcome) {
    case CalcOutcome::InvalidInput:
        ShowMessage(this, message);
        break;
    case CalcOutcome::BusCountChanged:
        ShowMessage(this, message);
        // The mileage depends on the bus count: invite the user to redo it.
        activateWindow();
        Edit3->setFocus();
        Edit3->selectAll();
        break;
    case CalcOutcome::Done:
        if (Form2)
            Form2->ShowReport(inputs, result.Report);
        break;
    case CalcOutcome::Error:
        ShowErrorBox(this, message);
        break;
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
