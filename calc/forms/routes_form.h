#pragma once
// The route planning window: the town map, the six routes in a table with
// their lengths, states and buses, editing the selected route by clicking
// roads, undo and redo, saving "mars.dat", the 3-D viewer, the daily
// mileage of all buses worked out from the routes for the input form, and
// each route's timetable with the input form's other inputs.
//
// A route's buses follow its roads: a route given its first road in the
// window gets the buses that the input form's bus count leaves unassigned
// (the count less the buses on all routes, when that is more than none), and
// a route whose last road comes off gives its buses up, each in the same
// step as the roads.

#include <QKeySequence>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "planned_routes.h"
#include "planning_town.h"
#include "road_graph.h"
#include "route_mileage.h"

class QAction;
class QComboBox;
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
    // fills. Without one, the buses start at none, and "В форму" and
    // "Распределить автобусы" are off.
    void AttachInputForm(TForm1* form);

    // The route being edited (0..5), selected in the table.
    int SelectedRoute() const;
    void SelectRoute(int route);
    const std::vector<int32_t>& Route(int route) const;
    int Buses(int route) const;
    // As the user sets a route's buses: one step of the undo stack (steady
    // changes of one route's buses make one step).
    void SetBuses(int route, int buses);
    RouteBuses AssignedBuses() const;
    // The buses of the form's count that no route has; none without a form.
    int UnassignedBuses() const;

    // The editing actions, each one step of the undo stack. A click on a
    // road edits the selected route (clickRoad); with Shift it extends the
    // route to the road even when the road is already on it.
    void RoadClick(int road, ClickMode mode = ClickMode::edit);
    void BackspaceClick();
    void ClearClick();
    void ShortestClick();
    // Spreads the form's bus count over the routes that have roads, as on
    // opening.
    void SpreadBusesClick();
    // Writes the routes to "mars.dat"; false when nothing was written.
    bool SaveClick();
    void ShowIn3DClick();
    void ToFormClick();
    // Extends the selected route to the road whose number is in the road
    // field, as a click on it would; the field offers the roads that go on
    // from the route's end.
    void AddTypedRoad();

    QUndoStack* UndoStack() const { return Undo; }
    RouteMapView* Map() const { return MapView; }

    // Puts a route or the buses as they are and redraws; the undo commands
    // call them.
    void PutRoute(int route, const std::vector<int32_t>& roads);
    void PutBuses(const RouteBuses& buses);

    // The routes differ from those of the route file as last read or saved.
    bool RoutesChanged() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void RouteGridSelectionChange();
    void Edit(int route, std::vector<int32_t> roads, const QString& what);
    void EditBuses(const RouteBuses& buses, const QString& what, int mergeId);
    void BusBoxChange(int route);
    void ShowRoutes();
    void ShowMileage();
    void ShowTimetable();
    void ShowFaults();
    void ShowContinuingRoads();
    void BuildMenus();
    // The form's bus count; none when its field holds no whole number.
    std::optional<int32_t> FormBusCount() const;
    // Asks whether to save unsaved changes; false when the user cancels or
    // the save fails.
    bool SettleUnsaved();

    std::string Folder;
    // The files as last read; the routes and buses being planned are Plan's.
    PlanningTown Town;
    PlannedRoutes Plan;
    bool TownShown = true;  // false: the drawing could not be read
    TForm1* Form1 = nullptr;
    int Selected = 0;
    // The routes of the route file as last read or saved.
    RouteTable SavedRoutes;
    // The spin boxes are being set from the plan, not by the user.
    bool PuttingBuses = false;
    // Shift was held on the map's last mouse click.
    bool ExtendClick = false;

    RouteMapView* MapView;
    QTableWidget* RouteGrid;
    std::array<QSpinBox*, routeCountInTable> BusBoxes {};
    QLabel* StateLabel;
    QLabel* BusesLabel;
    QLabel* MileageLabel;
    QPlainTextEdit* FaultsText;
    QTableWidget* TimetableGrid;
    QComboBox* RoadBox;
    QUndoStack* Undo;
    QAction* ToFormAction;
    QAction* SpreadBusesAction;
};

// How the map is edited, in the window's status line.
inline constexpr char kEditingHint[]
    = "Щелчок по дороге продлевает маршрут до неё; щелчок по дороге маршрута обрезает маршрут "
      "до неё, по последней — снимает её. Shift+щелчок продлевает маршрут до дороги, даже если "
      "она уже есть в маршруте.";

// Shows the program's route planning window, opening a new one on the
// working folder when none is open. `inputForm` is the form it works for.
TRoutesForm* ShowRoutesForm(std::unique_ptr<TRoutesForm>& window, TForm1* inputForm);

// Closes the route planning window, if one is open; false when the user
// keeps it open to save its changes.
bool CloseRoutesForm(const std::unique_ptr<TRoutesForm>& window);
