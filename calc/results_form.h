#pragma once
// The results form: the texts of the last successful calculation, the
// timetable grid, and the button that starts the route viewer.

#include <QWidget>

#include "cost_model.h"

class QPushButton;
class QTableWidget;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Writes the report's six texts and eight timetable cells, then shows
    // the form without modality (brought to the front if already open).
    void ShowReport(const CostReport& report);

    void Button1Click();

private:
    void FormCreate();

    QTableWidget* TimeGrid;
    QPushButton* Button1;
};
