#pragma once
// The route planning window: the town map, the six routes in a table with
// their lengths, states and buses, editing the selected route by clicking
// roads, undo and redo, saving "mars.dat", the 3-D viewer, and the daily
// mileage of all buses worked out from the routes for the input form.

#include <QKeySequence>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "planning_town.h"
#include "route_mileage.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;
class QUndoStack;
class RouteMapView;
class TForm1;

class TRoutesForm : public QMainWindow {
    Q_OBJECT
public:
    // Reads the town and the routes of `folder`, the working folder in which
    // the viewer reads them too.
    explicit TRoutesForm(std::string folder, QWidget* parent = nullptr);

    // The input form whose bus count the buses start from and which "В форму"
    // fills. Without one, the buses start at none and "В форму" is off.
    void AttachInputForm(TForm1* form);

    // The route being edited (0..5), selected in the table.
    int SelectedRoute() const;
    void SelectRoute(int route);
    const std::vector<int32_t>& Route(int route) const;
    int Buses(int route) const;
    void SetBuses(int route, int buses);
    RouteBuses AssignedBuses() const;

    // The editing actions, each one step of the undo stack.
    void RoadClick(int road);
    void BackspaceClick();
    void ClearClick();
    void ShortestClick();
    // Writes the routes to "mars.dat"; false when nothing was written.
    bool SaveClick();
    void ShowIn3DClick();
    void ToFormClick();

    QUndoStack* UndoStack() const { return Undo; }
    RouteMapView* Map() const { return MapView; }

    // Puts a route as it is and redraws; the undo commands call it.
    void PutRoute(int route, const std::vector<int32_t>& roads);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void RouteGridSelectionChange();
    void Edit(int route, std::vector<int32_t> roads, const QString& what);
    void ShowRoutes();
    void ShowMileage();
    void ShowFaults();
    // Asks whether to save unsaved changes; false when the user cancels or
    // the save fails.
    bool SettleUnsaved();

    std::string Folder;
    PlanningTown Town;
    TForm1* Form1 = nullptr;
    int Selected = 0;

    RouteMapView* MapView;
    QTableWidget* RouteGrid;
    std::array<QSpinBox*, routeCountInTable> BusBoxes {};
    QLabel* BusesLabel;
    QLabel* MileageLabel;
    QPlainTextEdit* FaultsText;
    QUndoStack* Undo;
    QAction* ToFormAction;
};

// The item of another form's context menu that opens this window, with the
// shortcut it shows.
inline constexpr char kRoutesItemText[] = "Планирование маршрутов…";
inline const QKeySequence kRoutesItemKey {Qt::CTRL | Qt::Key_R};
void AddRoutesItem(QWidget* form, std::function<void()> onClick);

// Shows the program's route planning window, opening a new one on the
// working folder when none is open. `inputForm` is the form it works for.
TRoutesForm* ShowRoutesForm(std::unique_ptr<TRoutesForm>& window, TForm1* inputForm);

// Closes the route planning window, if one is open; false when the user
// keeps it open to save its changes.
bool CloseRoutesForm(const std::unique_ptr<TRoutesForm>& window);
