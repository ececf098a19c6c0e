#pragma once
// The input form: the twelve fields of the cost model with their key
// filters, the live bus-count proposal, and the "Рассчитать" button. It
// shows the calculator's inputs document and changes it as the user types.

#include <QWidget>

#include "calculator_inputs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TForm2;
struct InputField;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // The form that shows the results of a successful calculation.
    void AttachResultsForm(TForm2* results) { Form2 = results; }

    void Button1Click();
    // A field's text typed: into the document, and the proposal of the bus
    // count into its field when students or seats change.
    void EditsChange(const InputField& field, const QString& text);

    // The field texts and check states as they stand, for the cost model.
    CostInputs GatherInputs() const;
    // The document the form shows: the side windows read it here.
    const CalculatorInputs& Document() const { return Inputs; }

    // The mileage and bus count worked out from the routes (the route
    // planner's "В форму"), into the document and the fields.
    void PutRouteMileage(const std::string& mileageText, int64_t busCount);
    // Every input at once (the variants window's "В форму"), into the
    // document and the fields.
    void PutInputs(const CostInputs& inputs, bool busCountGiven);

signals:
    // The document changed: once for each change, after the fields show it.
    void InputsChanged();
    void closed();
    // The context menu's route planning item.
    void RoutesRequested();
    // The context menu's variants item.
    void VariantsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    // The bus count's field after a proposal: the count, or the error box.
    void ShowProposal(const std::string& error);
    // Every field and box as the document has them; the document already
    // holds their texts, so their changes change nothing.
    void ShowDocument();

    // The controls the handlers work with; the document's binding finds
    // the fields by the names in the field table.
    QCheckBox* CheckBox1;
    QLineEdit* Edit3;
    QLineEdit* Edit12;
    QPushButton* Button1;

    TForm2* Form2 = nullptr;
    // What the fields show, with the guard: one for the program's lifetime,
    // kept with its only input form.
    CalculatorInputs Inputs;
    // While the fields are being shown the document's texts, which they
    // hold already: no change to tell of.
    bool Showing = false;
};
