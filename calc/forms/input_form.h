#pragma once
// The input form: the twelve fields of the cost model with their key
// filters, the live bus-count proposal, and the "Рассчитать" button.

#include <QWidget>

#include "cost_model.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TForm2;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // The form that shows the results of a successful calculation.
    void AttachResultsForm(TForm2* results) { Form2 = results; }

    void Button1Click();
    void EditsChange();

    // The field texts and check states as they stand, for the cost model.
    CostInputs GatherInputs() const;

signals:
    void closed();
    // The context menu's route planning item.
    void RoutesRequested();
    // The context menu's variants item.
    void VariantsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();

    // The controls the handlers work with; GatherInputs finds the fields
    // by the names in the field table.
    QCheckBox* CheckBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit12;
    QPushButton* Button1;

    TForm2* Form2 = nullptr;
    // One guard for the program's lifetime, kept with its only input form.
    BusCountGuard Guard;
};
