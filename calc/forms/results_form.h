#pragma once
// The results form: the texts of the last successful calculation, the
// timetable grid, and the button that starts the route viewer.

#include <QWidget>
#include <optional>

#include "cost_model.h"
#include "results_actions.h"

class QPushButton;
class QTableWidget;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Writes the report's six texts and eight timetable cells, then shows
    // the form without modality (brought to the front if already open).
    // The inputs are kept for the printable report.
    void ShowReport(const CostInputs& inputs, const CostReport& report);

    void Button1Click();

    // The context menu's items, also on Ctrl+C, Ctrl+S and Ctrl+P.
    void CopyItemClick();
    void SaveReportItemClick();
    void PrintItemClick();
    // How saving and printing ask the user; the system's dialogs unless
    // replaced.
    void SetReportDialogs(ReportDialogs dialogs) { Dialogs = std::move(dialogs); }

signals:
    // The context menu's route planning item.
    void RoutesRequested();
    // The context menu's variants item.
    void VariantsRequested();

private:
    void FormCreate();

    QTableWidget* TimeGrid;
    QPushButton* Button1;

    // The calculation on show, from its inputs.
    struct ShownCalculation {
        CostInputs Inputs;
        CostReport Report;
    };
    std::optional<ShownCalculation> Shown;
    ReportDialogs Dialogs = SystemReportDialogs();
};
