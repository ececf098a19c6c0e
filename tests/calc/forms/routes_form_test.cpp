// The route planning window driven as a user drives it: roads clicked at
// their midpoints on the map, keys, undo and redo, saving and reading back,
// the viewer's export of the saved file, and the mileage written into the
// input form. Each case works on a scratch copy of the shipped town.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "cost_model.h"
#include "fields.h"
#include "form_test_support.h"
#include "planning_town.h"
#include "road_graph.h"
#include "route_map_view.h"
#include "route_mileage.h"
#include "routes_form.h"

namespace {

using Roads = std::vector<int32_t>;

// The shipped routes, as data/mars.dat lists them.
const Roads kShippedRoute1 {0, 2, 3, 10, 17, 23, 31, 38, 53, 63};
// Route 5 as the shipped file lists it; the drag case compares the selected route against it to
// show that panning the map changed none of its roads.
const Roads kShippedRoute5 {7, 19, 29, 34, 41, 49, 65, 69, 70, 71, 66};

// Columns of RouteGrid that the cases read. The number cell carries the tooltip with the route's
// roads and state. Column 0 is the colour cell, which aClickBesideTheRowsKeepsTheRoute clicks to
// show that it selects nothing.
enum Column { NumberColumn = 1, LengthColumn = 3, StateColumn = 5 };

// Reads the whole file in one go. A path that cannot be opened gives an empty array, so comparing
// a missing file with a present one fails the comparison instead of stopping the case.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The metres of each route as "routemap --export" writes them into len.txt
// of `folder`; none when the viewer fails.
std::optional<std::array<double, routeCountInTable>> ExportedMetres(const QString& folder)
{
    // The viewer runs in `folder`, so it reads that copy's files and writes len.txt beside them.
    // ROUTEMAP_PATH is a macro that names the program to start.
    QProcess viewer;
    viewer.setWorkingDirectory(folder);
    viewer.start(QStringLiteral(ROUTEMAP_PATH), {QStringLiteral("--export")});
    // Not finished within 60 seconds, or a nonzero exit code: there are no lengths to compare
    // with, and the caller's QVERIFY reports it.
    if (!viewer.waitForFinished(60000) || viewer.exitCode() != 0)
        return std::nullopt;
    // SkipEmptyParts drops the empty piece after a trailing newline, so a final line break does
    // not count as an extra route.
    const QStringList lines
        = QString::fromStdString(readText((folder + QStringLiteral("/len.txt")).toStdString()))
              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line per route of the table is required. Any other count means the output cannot be
    // matched to routes.
    if (lines.size() != routeCountInTable)
        return std::nullopt;
    std::array<double, routeCountInTable> metres {};
    for (int route = 0; route < routeCountInTable; ++route) {
        // "length of R = M"
        const QString line = lines[route].trimmed();
        // Line k must name route k, so lines out of order are refused rather than assigned to the
        // wrong route. For example, the fourth line must begin "length of 3 = ".
        if (!line.startsWith(QStringLiteral("length of %1 = ").arg(route)))
            return std::nullopt;
        metres[static_cast<std::size_t>(route)]
            = line.section(QLatin1Char('='), 1).trimmed().toDouble();
    }
    return metres;
}

// Formats kilometres with the same lengthKmText the window's length cells and tooltips use, so the
// cases can compare them as text.
QString KmText(double km)
{
    return QString::fromStdString(lengthKmText(km));
}

// One step a user takes in the window.
enum class Step { click, backspace, clear, shortest, select, undo };
// `value` is read only for click (a road number) and select (a route number). act ignores it for
// the other steps.
struct Action {
    Step step;
    int value = -1;  // the road clicked, or the route selected
};

// Each case selects `route`, puts `before` on it, clicks `clicks` in order with `modifiers`, and
// expects `after`. Undoing once per click must then give `before` again.
struct ClickRow {
    const char* name;
    int route;
    Roads before;
    std::vector<int> clicks;
    Roads after;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The rows cover the click rules. A road that continues the route is appended. The route's last
// road clicked again comes off. A road inside the route cuts the route back to end with it. With
// Shift, a road already on the route is reached again by driving on from the end.
const ClickRow kClickRows[] = {
    {"a shipped route's roads one by one from the depot", 5, {},
        {0, 2, 3, 10, 17, 23, 31, 38, 53, 63}, kShippedRoute1},
    {"the last road clicked again comes off", 1, kShippedRoute1, {63},
        Roads(kShippedRoute1.begin(), kShippedRoute1.end() - 1)},
    {"clicked twice it comes off and on again", 1, kShippedRoute1, {63, 63}, kShippedRoute1},
    {"another route's roads go onto the selected one", 0, {}, {7, 19}, {7, 19}},
    {"a road on the route cuts it back to end with it", 1, kShippedRoute1, {17}, {0, 2, 3, 10, 17}},
    {"cut back twice", 1, kShippedRoute1, {31, 3}, {0, 2, 3}},
    // Driven on from road 63 around the blocks and back along road 17.
    {"with Shift a road on the route is driven to again", 1, kShippedRoute1, {17},
        {0, 2, 3, 10, 17, 23, 31, 38, 53, 63, 64, 54, 39, 27, 18, 15, 17}, Qt::ShiftModifier},
};

// A sequence of steps replayed on the shipped routes. Only the steps that change some route are
// expected to leave an undo step.
struct UndoRow {
    const char* name;
    std::vector<Action> actions;
};

// Each row mixes step kinds, and one edits two routes, so undo and redo are checked across route
// switches and across the clear, backspace and shortest-way commands.
const UndoRow kUndoRows[] = {
    {"clicks",
        {{Step::select, 5}, {Step::clear}, {Step::click, 0}, {Step::click, 2}, {Step::click, 3}}},
    {"backspace and clear",
        {{Step::select, 1}, {Step::backspace}, {Step::backspace}, {Step::clear}}},
    {"the shortest way after clicks", {{Step::select, 2}, {Step::click, 63}, {Step::shortest}}},
    {"edits of two routes",
        {{Step::select, 3}, {Step::backspace}, {Step::select, 4}, {Step::clear}, {Step::select, 0},
            {Step::click, 53}}},
};

// `answer` is given to the unsaved-changes question. `windowCloses` is what close() must return,
// and `fileChanges` says whether mars.dat must differ from the shipped one afterwards.
struct CloseRow {
    const char* name;
    QMessageBox::StandardButton answer;
    bool windowCloses;
    bool fileChanges;
};

// Only Save writes the edited route. Discard closes without writing, and Cancel keeps both the
// window and the file as they were.
const CloseRow kCloseRows[] = {
    {"save", QMessageBox::Save, true, true},
    {"discard", QMessageBox::Discard, true, false},
    {"cancel", QMessageBox::Cancel, false, false},
};

// `prepare` spoils the scratch folder before the window opens. `saved` is what SaveClick must
// return. On failure the single error box must show `message` exactly.
struct SaveFailureRow {
    const char* name;
    void (*prepare)(const QString& folder);
    bool saved;
    const char* message = nullptr;  // the error box's text when nothing is saved
};

// Each message names the file in parentheses after its reason, and the case compares the whole
// text.
const SaveFailureRow kSaveFailureRows[] = {
    {"a route file its owner protected",
        [](const QString& folder) {
            // The owner loses write permission on the file, while the file itself stays in place
            // and readable.
            QFile::setPermissions(folder + "/mars.dat", QFile::ReadOwner | QFile::ReadGroup);
        },
        false, "Маршруты не сохранены: файл защищён от записи (mars.dat)"},
    {"a route file behind a symbolic link",
        [](const QString& folder) {
            // The data moves to routes.real and mars.dat becomes a relative symbolic link to it.
            // After the save, mars.dat must still be a link, so the save writes through the link
            // instead of replacing it with a plain file.
            QFile::rename(folder + "/mars.dat", folder + "/routes.real");
            QFile::link(QStringLiteral("routes.real"), folder + "/mars.dat");
        },
        true},
    {"a folder by the route file's name",
        [](const QString& folder) {
            // A directory now stands where the route file was, so there is no file to write.
            QFile::remove(folder + "/mars.dat");
            QDir(folder).mkdir(QStringLiteral("mars.dat"));
        },
        false, "Маршруты не сохранены: под этим именем папка (mars.dat)"},
    {"a folder that forbids writing",
        [](const QString& folder) {
            // The owner may list and enter the folder but not create files in it. cleanup gives
            // write permission back, so the temporary folder can still be removed.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        },
        false, "Маршруты не сохранены: папка защищена от записи (mars.dat)"},
};

// `routesWithRoads` counts the routes that load with at least one road, which shows how much of a
// faulty file still opens.
struct FaultRow {
    const char* name;
    void (*prepare)(const QString& folder);
    const char* expectedLine;  // a text of the faults panel; nullptr: the panel is hidden
    int routesWithRoads;
};

// A route line is a road count followed by that many road numbers. In the faulty rows the first
// line still yields one route with roads. Without a drawing, all six shipped routes load.
const FaultRow kFaultRows[] = {
    {"both files clean", [](const QString&) {}, nullptr, 6},
    {"no route file", [](const QString& folder) { QFile::remove(folder + "/mars.dat"); },
        "mars.dat", 0},
    {"a letter among the road numbers",
        [](const QString& folder) { WriteFile(folder + "/mars.dat", "3 0 2 x\n", false); },
        "mars.dat, строка 1", 1},
    {"a road the drawing does not have",
        [](const QString& folder) {
            // Route 0 names roads 0 and 99. The five lines of count 0 are empty routes, so only
            // route 0 has roads.
            WriteFile(folder + "/mars.dat", "2 0 99\n0\n0\n0\n0\n0\n", false);
        },
        "mars.dat, строка 1", 1},
    {"no drawing", [](const QString& folder) { QFile::remove(folder + "/town.fig"); }, "town.fig",
        6},
};

// `buses` is set on the routes one by one before "В форму". The case then presses the form's
// calculate button and checks whether the guard's box appears.
struct MileageRow {
    const char* name;
    RouteBuses buses;
    const char* busCountAfter;  // the form's bus count field after "В форму"
    bool guardSpeaks;           // the next calculation shows the bus count message
};

// Each row's total buses becomes the form's count: 2+2+2+1+1+1 = 9 and 4+0+0+1+1+3 = 9 leave "9",
// while 3+2+2+1+1+1 = 10 gives "10".
const MileageRow kMileageRows[] = {
    {"the form's nine buses as spread", {2, 2, 2, 1, 1, 1}, "9", false},
    {"the nine buses put differently", {4, 0, 0, 1, 1, 3}, "9", false},
    // The mileage is worked out for the ten buses it brings: nothing to redo.
    {"one bus more than the form has", {3, 2, 2, 1, 1, 1}, "10", false},
};

// Routes that cannot be driven, one fault each: a gap, a road no drawing
// has, not from the depot, short of the university, none, a road twice in
// a row. "В форму" once wrote their 16 km and 9 buses without a word.
const char kBrokenRoutes[] = "3 0 2 10\n2 0 99\n2 2 3\n1 0\n0\n2 0 0\n";

// The shipped routes 0 to 4 and an empty route 5.
const char kRouteFiveEmpty[] = "11 0 2 8 14 16 17 23 31 38 53 63\n"
                               "10 0 2 3 10 17 23 31 38 53 63\n"
                               "12 7 19 29 34 41 42 43 44 47 48 53 63\n"
                               "10 0 2 8 14 22 37 47 48 53 63\n"
                               "10 0 2 3 5 6 13 27 39 54 64\n"
                               "0\n";

// Six lines of count 0: all six routes empty, so no route has roads to spread buses over.
const char kNoRoads[] = "0\n0\n0\n0\n0\n0\n";

// `state` is the table cell's text, starting in lower case. `line` is the label under the table
// for the selected route.
struct StateRow {
    const char* name;
    const char* routes;  // mars.dat; nullptr: the shipped one
    int route;
    const char* state;  // the table's state cell, as the fault tables say it
    // The line under the table; the faults name their route, so it is not
    // named again.
    const char* line;
};

// The rows show how the line is built from the cell. A fault text is capitalised as it stands. A
// plain state such as "в порядке" or "пустой" gets "Состояние маршрута N: " before it. The road 99
// row names the drawing's road range 0 to 72.
const StateRow kStateRows[] = {
    {"a shipped route", nullptr, 1, "в порядке", "Состояние маршрута 1: в порядке"},
    {"a gap", kBrokenRoutes, 0, "маршрут 0: у дорог 2 и 10 нет общего конца (разрыв)",
        "Маршрут 0: у дорог 2 и 10 нет общего конца (разрыв)"},
    {"a road no drawing has", kBrokenRoutes, 1,
        "в маршруте 1 указана дорога 99; на чертеже дороги с номерами от 0 до 72",
        "В маршруте 1 указана дорога 99; на чертеже дороги с номерами от 0 до 72"},
    {"not from the depot", kBrokenRoutes, 2, "маршрут 2 начинается не у депо",
        "Маршрут 2 начинается не у депо"},
    {"short of the university", kBrokenRoutes, 3, "маршрут 3 не доходит до университета",
        "Маршрут 3 не доходит до университета"},
    {"no roads", kBrokenRoutes, 4, "пустой", "Состояние маршрута 4: пустой"},
    {"a road twice in a row", kBrokenRoutes, 5,
        "в маршруте 5 дорога 0 указана дважды подряд; маршрут 5 не доходит до университета",
        "В маршруте 5 дорога 0 указана дважды подряд; маршрут 5 не доходит до университета"},
};

// Routes that cannot be driven show no length and add nothing to the day's
// mileage; the line under it names the routes left out.
struct BrokenMileageRow {
    const char* name;
    const char* routes;  // mars.dat
    // Buses per route, put all at once with PutBuses after the window opens with the form
    // attached.
    RouteBuses buses;
    std::vector<int> withLength;  // the routes whose length cell shows a length
    const char* mileage;          // the mileage line, whole
};

// In the second row only route 0 can be driven. Its 3 buses at 8,50 km give 3 × 8,50 = 25,5 km,
// and route 1's 2 buses on road 99 are named as left out. In the third row no route has buses, so
// the line has no second part.
const BrokenMileageRow kBrokenMileageRows[] = {
    {"every broken kind with buses", kBrokenRoutes, {1, 1, 1, 1, 0, 1}, {},
        "Дневной пробег всех автобусов: 0 км\nНе учтены автобусы маршрутов не в порядке: 0, 1, "
        "2, 3, 5"},
    {"a drivable route beside a broken one", "10 0 2 3 10 17 23 31 38 53 63\n2 0 99\n0\n0\n0\n0\n",
        {3, 2, 0, 0, 0, 0}, {0},
        "Дневной пробег всех автобусов: 3 × 8,50 = 25,5 км\nНе учтены автобусы маршрутов не в "
        "порядке: 1"},
    {"broken routes without buses", kBrokenRoutes, {}, {}, "Дневной пробег всех автобусов: 0 км"},
};

// The markers' lines of the shipped drawing: the depot on line 10 at
// (600,600), the university on line 11 at (7800,7000). The road ends
// nearest to them are (600,600) and (7800,8600); 8000 units are 5 km.
constexpr int kDepotLine = 10;
// Line numbers here count from 1, which is how ReplaceLine and the marker case (lines[row.line -
// 1]) use them.
constexpr int kUniversityLine = 11;

// Builds a marker line of the drawing at (x, y), with its second point 90 units to the right. The
// code uses colour 1 for the depot's line and 4 for any other line.
QByteArray MarkerAt(int line, int x, int y)
{
    const int colour = line == kDepotLine ? 1 : 4;
    return QStringLiteral("1 3 0 2 %1 %1 30 -1 20 0.000 1 0.0000 %2 %3 90 90 %2 %3 %4 %3")
        .arg(colour)
        .arg(x)
        .arg(y)
        .arg(x + 90)
        .toLatin1();
}

// Each case rewrites one marker line, asks for the shortest route 0, and expects `state` in route
// 0's state cell.
struct FarMarkerRow {
    const char* name;
    int line;
    int x;
    int y;
    const char* state;  // of the shortest route
};

// Worked distances: the university moved from (7800,7000) to (7800,16600) lies 16600 − 8600 = 8000
// units below the nearest road end, which is 5 km. The depot at (600,−7400) lies 600 − (−7400) =
// 8000 units from (600,600), which is also 5 km.
const FarMarkerRow kFarMarkerRows[] = {
    {"the university 5 km beyond the roads", kUniversityLine, 7800, 16600,
        "маршрут 0: университет в 5,00 км от ближайшего конца дороги; маршрут кончается там "
        "дорогой 71, а не у университета"},
    {"the depot 5 km beyond the roads", kDepotLine, 600, -7400,
        "маршрут 0: депо в 5,00 км от ближайшего конца дороги; маршрут начинается там дорогой 0, "
        "а не у депо"},
    // 100 units: a slip of the pen, which the faults panel names.
    {"the university beside its road end", kUniversityLine, 7800, 7100, "в порядке"},
};

// `named` lists the routes the refusal box must name, each with its buses and its state cell.
// Every other route must not appear in the box.
struct ToFormRow {
    const char* name;
    const char* routes;               // mars.dat; nullptr: the shipped one
    std::optional<RouteBuses> buses;  // set by hand after opening; none: as spread
    const char* refusal;              // how the box starts; nullptr: the form is filled
    std::vector<int> named;           // the routes the box names with their states
};

// A refusal leaves the form's mileage and bus count untouched. The third row shows that buses only
// on a drivable route are enough, even beside a broken route without buses.
const ToFormRow kToFormRows[] = {
    {"the spread buses on broken routes", kBrokenRoutes, std::nullopt,
        "Пробег не перенесён в форму: маршруты с автобусами должны быть в порядке.",
        {0, 1, 2, 3, 5}},
    {"buses on a route without roads", kRouteFiveEmpty, RouteBuses {2, 2, 2, 1, 1, 1},
        "Пробег не перенесён в форму: маршруты с автобусами должны быть в порядке.", {5}},
    {"buses on a drivable route only", "10 0 2 3 10 17 23 31 38 53 63\n2 0 99\n0\n0\n0\n0\n",
        RouteBuses {3, 0, 0, 0, 0, 0}, nullptr, {}},
    {"no route with a bus", nullptr, RouteBuses {},
        "Пробег не перенесён в форму: ни на одном маршруте нет автобусов.\n\nЗадайте их в "
        "столбце «Автобусов» или нажмите «Распределить автобусы».",
        {}},
};

// A route given its first road gets the buses of the form's count that no
// route has; a route whose last road comes off gives its buses up. Opened
// with kRouteFiveEmpty, the form's nine buses are spread 2, 2, 2, 2, 1, 0.
struct FirstRoadRow {
    // `set` gives a route its bus count by hand before the step. `busesBefore` and `busesAfter`
    // are the route's buses around the step, and the case also undoes and redoes it.
    const char* name;
    const char* formBusCount;                // the form's count after opening
    std::optional<std::pair<int, int>> set;  // buses of a route set by hand first
    int route;
    Action action;
    int busesBefore;
    int busesAfter;
};

// Worked numbers: the routes hold 2+2+2+2+1+0 = 9 buses. With a form count of 12, route 5 gets 12
// − 9 = 3. With 9 it gets 0, and with 5 fewer are in the form than on the routes, so also 0. With
// route 5 set to 4 it already has buses and keeps them.
const FirstRoadRow kFirstRoadRows[] = {
    {"the form's buses that no route has", "12", std::nullopt, 5, {Step::click, 0}, 0, 3},
    {"none left over", "9", std::nullopt, 5, {Step::click, 0}, 0, 0},
    {"fewer in the form than on the routes", "5", std::nullopt, 5, {Step::click, 0}, 0, 0},
    {"the shortest way is a first road too", "12", std::nullopt, 5, {Step::shortest}, 0, 3},
    {"a route that has buses keeps them", "12", std::pair {5, 4}, 5, {Step::click, 0}, 4, 4},
    {"clearing a route gives its buses up", "9", std::nullopt, 1, {Step::clear}, 2, 0},
};

// `formBusCount` is typed into the form before the spread. When `spread` is empty, the one box
// must show `refusal` exactly and the buses must stay as set by hand.
struct SpreadRow {
    const char* name;
    const char* routes;  // mars.dat; nullptr: the shipped one
    const char* formBusCount;
    std::optional<RouteBuses> spread;  // none: refused with `refusal`
    const char* refusal;
};

// Worked spreads: 9 over six routes is 1 each with 3 left, which go to routes 0 to 2, giving
// 2,2,2,1,1,1. 12 over the five routes with roads is 2 each with 2 left for routes 0 and 1, giving
// 3,3,2,2,2,0. Route 5, without roads, gets none.
const SpreadRow kSpreadRows[] = {
    {"nine over the six shipped routes", nullptr, "9", RouteBuses {2, 2, 2, 1, 1, 1}, nullptr},
    {"twelve over five routes with roads", kRouteFiveEmpty, "12", RouteBuses {3, 3, 2, 2, 2, 0},
        nullptr},
    {"no number in the form", nullptr, "", std::nullopt,
        "Автобусы не распределены: в поле «Оптимальное количество автобусов» формы нет числа "
        "автобусов"},
    {"no route with roads", kNoRoads, "9", std::nullopt,
        "Автобусы не распределены: ни у одного маршрута нет дорог"},
};

// What the faults panel says after the steps (and a save), and what it no
// longer says.
struct PanelRow {
    // `routes` is written as mars.dat, or mars.dat is removed when null. `shown` texts must be in
    // the panel and `gone` texts absent. The panel must be visible exactly when it has text.
    const char* name;
    const char* routes;  // mars.dat; nullptr: none
    std::vector<Action> steps;
    bool save;
    std::vector<const char*> shown;
    std::vector<const char*> gone;
};

// Route 0 holds road 0 and road 99, which the drawing does not have. The other five routes are
// empty.
const char kRoadNinetyNine[] = "2 0 99\n0\n0\n0\n0\n0\n";

// The first two rows start with no route file. The 99 rows show that the panel follows unsaved
// edits and undo, not just the file on disk.
const PanelRow kPanelRows[] = {
    {"a save writes the missing route file", nullptr, {}, true, {}, {"не найден"}},
    {"an edit before the first save", nullptr, {{Step::select, 0}, {Step::click, 0}}, false,
        {"Файл mars.dat не найден: маршруты ещё не сохранены"}, {"все маршруты пусты"}},
    {"an edit takes the road off", kRoadNinetyNine, {{Step::select, 0}, {Step::backspace}}, false,
        {}, {"99"}},
    {"undone, the road is back", kRoadNinetyNine,
        {{Step::select, 0}, {Step::backspace}, {Step::undo}}, false,
        {"mars.dat, строка 1: в маршруте 0 указана дорога 99"}, {}},
    {"saved, the file is clean", kRoadNinetyNine, {{Step::select, 0}, {Step::backspace}}, true, {},
        {"99"}},
};

// Changes line `number` of a file of `folder`.
void ReplaceLine(const QString& folder, const char* name, int number, const QByteArray& text)
{
    // `number` counts from 1 and must lie within the file's lines. The file is split on '\n' and
    // joined again, so every other line, and a trailing newline, keeps its bytes.
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
    QList<QByteArray> lines = FileBytes(path).split('\n');
    lines[number - 1] = text;
    WriteFile(path, lines.join('\n'), false);
}

// The last road (72) moved far off, the university on its end: no road leads
// there.
void UniversityOnALoneRoad(const QString& folder)
{
    // Rewrites the point line that this helper's comment gives to the last road, so the road runs
    // from (20000,20000) to (21600,20000). The university marker then goes on that road's start.
    ReplaceLine(folder, "town.fig", 211, "\t 20000 20000 21600 20000");
    ReplaceLine(folder, "town.fig", kUniversityLine, MarkerAt(kUniversityLine, 20000, 20000));
}

// Every situation in which the window shows texts of its own: the files as
// it finds them, then what the user does, with the message boxes that raises.
struct TextsRow {
    const char* name;
    void (*prepare)(const QString& folder);
    void (*drive)(TRoutesForm& window, TForm1& form, ModalAnswerer& boxes);
    std::size_t boxes;
};

// Edit12 is the form field that receives the total buses after "В форму" and that the spread reads
// its count from.
QLineEdit* BusCountEdit(TForm1& form)
{
    return form.findChild<QLineEdit*>(QStringLiteral("Edit12"));
}

// `boxes` is how many message boxes the drive must raise. Every text the window then shows, and
// every box's text and buttons, is checked for Latin letters.
const TextsRow kTextsRows[] = {
    {"the shipped town", [](const QString&) {},
        [](TRoutesForm& window, TForm1&, ModalAnswerer&) { window.SelectRoute(3); }, 0},
    {"no route file", [](const QString& folder) { QFile::remove(folder + "/mars.dat"); },
        [](TRoutesForm& window, TForm1&, ModalAnswerer&) { window.RoadClick(0); }, 0},
    {"no drawing", [](const QString& folder) { QFile::remove(folder + "/town.fig"); },
        [](TRoutesForm&, TForm1&, ModalAnswerer&) {}, 0},
    {"no way to the university", UniversityOnALoneRoad,
        [](TRoutesForm& window, TForm1&, ModalAnswerer&) { window.ShortestClick(); }, 1},
    {"broken routes taken to the form and saved",
        [](const QString& folder) { WriteFile(folder + "/mars.dat", kBrokenRoutes, false); },
        [](TRoutesForm& window, TForm1&, ModalAnswerer& boxes) {
            // The refusal to fill the form is the first box. The save then asks about the faulty
            // routes, and that question is answered Cancel, which makes the second box.
            window.ToFormClick();
            boxes.answers = {QMessageBox::Cancel};
            window.SaveClick();
        },
        2},
    {"a university far off the roads",
        [](const QString& folder) {
            ReplaceLine(
                folder, "town.fig", kUniversityLine, MarkerAt(kUniversityLine, 7800, 16600));
        },
        [](TRoutesForm& window, TForm1&, ModalAnswerer&) { window.ShortestClick(); }, 0},
    {"a protected route file",
        [](const QString& folder) {
            // Owner read only, so the save after the click fails with one error box.
            QFile::setPermissions(folder + "/mars.dat", QFile::ReadOwner);
        },
        [](TRoutesForm& window, TForm1&, ModalAnswerer&) {
            window.RoadClick(0);
            window.SaveClick();
        },
        1},
    {"closing with unsaved routes", [](const QString&) {},
        [](TRoutesForm& window, TForm1&, ModalAnswerer& boxes) {
            // The click leaves an unsaved edit, so close asks one question. Cancel keeps the
            // window open for the text scan.
            window.RoadClick(0);
            boxes.answers = {QMessageBox::Cancel};
            window.close();
        },
        1},
    {"no buses for the form", [](const QString&) {},
        [](TRoutesForm& window, TForm1&, ModalAnswerer&) {
            // With no buses on any route, "В форму" refuses with one box.
            window.PutBuses({});
            window.ToFormClick();
        },
        1},
    {"a drawing without a scale",
        // Road 1, the 1000 m of the scale, drawn as one point.
        [](const QString& folder) { ReplaceLine(folder, "town.fig", 69, "\t 600 7000 600 7000"); },
        [](TRoutesForm& window, TForm1&, ModalAnswerer&) { window.ToFormClick(); }, 1},
    {"no bus count to spread", [](const QString&) {},
        [](TRoutesForm& window, TForm1& form, ModalAnswerer&) {
            // An empty bus count field makes the spread refuse with one box.
            BusCountEdit(form)->clear();
            window.SpreadBusesClick();
        },
        1},
    {"no roads to spread the buses over",
        [](const QString& folder) { WriteFile(folder + "/mars.dat", kNoRoads, false); },
        [](TRoutesForm& window, TForm1&, ModalAnswerer&) { window.SpreadBusesClick(); }, 1},
    {"the viewer not found", [](const QString&) {},
        [](TRoutesForm& window, TForm1&, ModalAnswerer&) {
            // PATH is narrowed to a folder that does not exist, so the viewer cannot be found by
            // name. PATH is restored right after, so later cases find programs again.
            const QByteArray path = qgetenv("PATH");
            qputenv("PATH", "/nonexistent");
            window.ShowIn3DClick();
            qputenv("PATH", path);
        },
        1},
};

// Every action by keyboard: the menu it is in and its shortcut, where one
// is usual or a number picks a route.
struct MenuRow {
    // `action` is the QAction's object name and `menu` the menu title with its '&'. An empty `key`
    // means the action must have no shortcut.
    const char* name;
    const char* action;
    const char* menu;
    QKeySequence key;
};

// Ctrl+0 to Ctrl+5 pick a route. The rows check the first and last of these, and the typed-road
// case uses them with Ctrl+D.
const MenuRow kMenuRows[] = {
    {"save", "SaveAction", "&Файл", QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"show in 3-D", "ShowIn3DAction", "&Файл", QKeySequence()},
    {"to the form", "ToFormAction", "&Файл", QKeySequence()},
    {"close", "CloseAction", "&Файл", QKeySequence(Qt::CTRL | Qt::Key_W)},
    {"undo", "UndoAction", "&Правка", QKeySequence(Qt::CTRL | Qt::Key_Z)},
    {"redo", "RedoAction", "&Правка", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
    {"route 0", "SelectRoute0Action", "&Маршрут", QKeySequence(Qt::CTRL | Qt::Key_0)},
    {"route 5", "SelectRoute5Action", "&Маршрут", QKeySequence(Qt::CTRL | Qt::Key_5)},
    {"add a road", "AddRoadAction", "&Маршрут", QKeySequence(Qt::CTRL | Qt::Key_D)},
    {"cut back", "BackspaceAction", "&Маршрут", QKeySequence(Qt::Key_Backspace)},
    {"the shortest way", "ShortestAction", "&Маршрут", QKeySequence()},
    {"clear", "ClearAction", "&Маршрут", QKeySequence()},
    {"a route's buses", "EditBusesAction", "&Автобусы", QKeySequence(Qt::CTRL | Qt::Key_B)},
    {"spread the buses", "SpreadBusesAction", "&Автобусы", QKeySequence()},
};

// A road added by keyboard: typed by its number, or stepped to among the
// roads that go on from the route's end, on route 5 of kRouteFiveEmpty
// (empty) or route 1 (shipped).
struct TypedRoadRow {
    // `steps` is how many Down presses choose among the roads that go on. It is read only when
    // `typed` is null.
    const char* name;
    int route;
    const char* typed;  // nullptr: stepped to with the down arrow
    int steps;
    bool added;  // else a box says the drawing has no such road
};

// Route 5 of kRouteFiveEmpty is empty and route 1 holds shipped route 1's roads, so both a first
// road and a continuing road are tried. "999" is beyond the drawing's roads.
const TypedRoadRow kTypedRoadRows[] = {
    {"a number on an empty route", 5, "7", 0, true},
    {"a number on a route with roads", 1, "5", 0, true},
    {"the first road that goes on", 1, nullptr, 1, true},
    {"the second road that goes on", 5, nullptr, 2, true},
    {"a number the drawing lacks", 1, "999", 0, false},
};

// What a user changes before reading the timetable of the routes, and the
// routes left without times by it.
struct TimetableRow {
    // `drive` changes the window or the form after opening. `withoutTimes` pairs a route with the
    // text that replaces its times.
    const char* name;
    void (*drive)(TRoutesForm& window, TForm1& form);
    // The routes without times, and why, across the times' cells.
    std::vector<std::pair<int, const char*>> withoutTimes;
    // Route 5's departure at 20 km/h, as its single run prints it; nullptr
    // when the model refuses the form's inputs.
    const char* route5At20;
};

// Finds the form's line edit for a CostInputs member by the Control name that InputFieldOf gives
// for that member.
QLineEdit* FieldEdit(TForm1& form, std::string CostInputs::*member)
{
    return form.findChild<QLineEdit*>(QString::fromLatin1(InputFieldOf(member)->Control));
}

// Route 5's first speed column reads "7:34" in the unchanged rows. With classes at 00:10 it reads
// "-0:31": a departure before midnight is printed as a negative time.
const TimetableRow kTimetableRows[] = {
    {"the shipped routes", [](TRoutesForm&, TForm1&) {}, {}, "7:34"},
    {"classes just after midnight",
        [](TRoutesForm&, TForm1& form) {
            // Only the class start changes, so the other inputs still let the single runs succeed.
            FieldEdit(form, &CostInputs::ClassStart)->setText(QStringLiteral("00:10"));
        },
        {}, "-0:31"},
    // The bus count of the form does not matter: each time is of one bus.
    {"another bus count in the form",
        [](TRoutesForm&, TForm1& form) {
            // The case builds each route's run with a bus count of "1", so the form's count must
            // not change the times.
            FieldEdit(form, &CostInputs::BusCount)->setText(QStringLiteral("40"));
        },
        {}, "7:34"},
    {"a route without buses", [](TRoutesForm& window, TForm1&) { window.SetBuses(2, 0); },
        {{2, "нет автобусов"}}, "7:34"},
    {"a route cleared",
        [](TRoutesForm& window, TForm1&) {
            // Clearing route 1 leaves it without roads, which the table states instead of times.
            window.SelectRoute(1);
            window.ClearClick();
        },
        {{1, "нет дорог"}}, "7:34"},
    // Short of the university, the route cannot be driven.
    {"a route cut short",
        [](TRoutesForm& window, TForm1&) {
            // Backspace takes off route 4's last road, so it no longer reaches the university.
            window.SelectRoute(4);
            window.BackspaceClick();
        },
        {{4, "маршрут не в порядке, времени нет"}}, "7:34"},
    {"a fuel price the model refuses",
        [](TRoutesForm&, TForm1& form) {
            // A fuel price that is not a number: each single run is refused, and its message fills
            // the route's time cells.
            FieldEdit(form, &CostInputs::FuelPrice)->setText(QStringLiteral("x"));
        },
        {}, nullptr},
};

}  // namespace

// Each case starts from a fresh scratch copy of the shipped town made in init. The window is
// opened alone or with both forms, and the helpers click, key and read the window's widgets by
// object name.
class RoutesFormTest : public QObject {
    Q_OBJECT

private:
    // The scratch copy of the shipped town. It is replaced for each case, and its permissions are
    // restored before removal.
    std::unique_ptr<QTemporaryDir> folder_;
    // Records and answers message boxes while the forms are not open; openWithForm resets it.
    std::unique_ptr<ModalAnswerer> boxes_;
    // Input and results forms, with their own box answerer, when a case opens the window for the
    // form.
    std::unique_ptr<BothForms> forms_;
    // The route window under test, opened on folder_ by open().
    std::unique_ptr<TRoutesForm> window_;
    // The same folder's town loaded for the cases' own use: road coordinates for clicks, the scale
    // for lengths, and the road count.
    PlanningTown town_;

    // The answerer of the case's message boxes: the forms' when they are open.
    ModalAnswerer& answerer() { return forms_ ? *forms_->boxes : *boxes_; }

    // The window working for the input form, as the program opens it.
    void openWithForm()
    {
        boxes_.reset();  // the forms' own answerer records every box
        // The results form is attached to the input form, so a calculation can show it, which the
        // mileage case checks through form2's visibility.
        forms_ = std::make_unique<BothForms>();
        forms_->form1->AttachResultsForm(forms_->form2.get());
        forms_->form1->show();
        open();
        // Attached after open(). The cases expect the form's bus count to be spread over the
        // routes straight after this call, for example nine buses as 2,2,2,1,1,1.
        window_->AttachInputForm(forms_->form1.get());
    }

    // Looks up an input form field by object name. forms_ must be open, so only cases that used
    // openWithForm call it.
    QLineEdit* formField(const char* name) const
    {
        return forms_->form1->findChild<QLineEdit*>(name);
    }

    // The buses of all six routes, compared as a whole by the spread and first road cases.
    RouteBuses buses() const { return window_->AssignedBuses(); }

    // A path inside the scratch folder, for files the cases rewrite or compare.
    QString inFolder(const char* name) const
    {
        return folder_->filePath(QString::fromLatin1(name));
    }

    void open()
    {
        // The window reads the folder's mars.dat and town.fig when it is built, so every prepare
        // step must come before open().
        window_ = std::make_unique<TRoutesForm>(folder_->path().toStdString());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Loaded from the same folder after the window, so roadMiddle uses the roads the window
        // drew, including any the case rewrote.
        town_ = loadPlanningTown(folder_->path().toStdString());
    }

    // Where the middle of a road stands in the map's viewport.
    QPoint roadMiddle(int road) const
    {
        // Roads are indexed by number, so `road` must be below segmentCount.
        const RoadSegment& segment = town_.scene.segments[static_cast<std::size_t>(road)];
        // The road's midpoint goes from drawing coordinates to scene coordinates, then to viewport
        // pixels, so a click lands on the road whatever the zoom or pan.
        const QPointF middle = RouteMapView::ScenePoint(
            (segment.start.x + segment.end.x) / 2, (segment.start.y + segment.end.y) / 2);
        return window_->Map()->mapFromScene(middle);
    }

    void clickRoad(int road, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The click goes to the map's viewport, where the view receives mouse events, at the
        // road's midpoint.
        QTest::mouseClick(window_->Map()->viewport(), Qt::LeftButton, modifiers, roadMiddle(road));
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The window is activated first, so keys reach its shortcuts rather than another window.
        window_->activateWindow();
        QTest::keyClick(window_.get(), key, modifiers);
    }

    void act(const Action& action)
    {
        // Backspace and undo go through their keys and clear and the shortest way through their
        // actions, so the undo case exercises the same paths a user takes.
        switch (action.step) {
        case Step::click:
            clickRoad(action.value);
            break;
        case Step::backspace:
            key(Qt::Key_Backspace);
            break;
        case Step::clear:
            window_->findChild<QAction*>("ClearAction")->trigger();
            break;
        case Step::shortest:
            window_->findChild<QAction*>("ShortestAction")->trigger();
            break;
        case Step::select:
            window_->SelectRoute(action.value);
            break;
        case Step::undo:
            key(Qt::Key_Z, Qt::ControlModifier);
            break;
        }
    }

    // A snapshot of every route's roads, compared with the snapshots kept by the undo case.
    std::array<Roads, routeCountInTable> routes() const
    {
        std::array<Roads, routeCountInTable> all;
        for (int route = 0; route < routeCountInTable; ++route)
            all[static_cast<std::size_t>(route)] = window_->Route(route);
        return all;
    }

    QString cell(int route, int column) const
    {
        // The item must exist. A missing cell would be a null pointer here.
        return window_->findChild<QTableWidget*>("RouteGrid")->item(route, column)->text();
    }

    QString stateLine() const { return window_->findChild<QLabel*>("StateLabel")->text(); }

    QString rowTip(int route) const
    {
        // The number cell's tooltip, which lists the route's roads after "Дороги: " and ends with
        // the route's full state.
        return window_->findChild<QTableWidget*>("RouteGrid")->item(route, NumberColumn)->toolTip();
    }

private slots:
    void init()
    {
        // A failed copy fails the case before any window is built.
        folder_ = ShippedTownCopy();
        QVERIFY(folder_);
        boxes_ = std::make_unique<ModalAnswerer>();
    }

    void cleanup()
    {
        // The window goes first because it may be attached to the input form. Then the forms and
        // the answerer go, and last the folder, after its permissions are restored.
        window_.reset();
        forms_.reset();
        boxes_.reset();
        // A case may have taken the folder's write permission away.
        QFile::setPermissions(
            folder_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        folder_.reset();
    }

    // Each data row becomes a row of the QtTest table, and CurrentRow returns the row of the one
    // running.
    void clicksOnTheMap_data() { AddRows<ClickRow>(kClickRows); }
    void clicksOnTheMap()
    {
        const ClickRow& row = CurrentRow<ClickRow>(kClickRows);
        open();
        window_->SelectRoute(row.route);
        // The undo count checked below equals the number of clicks, which shows that PutRoute
        // leaves no step of its own.
        window_->PutRoute(row.route, row.before);
        for (const int road : row.clicks)
            clickRoad(road, row.modifiers);
        QCOMPARE(window_->Route(row.route), row.after);
        QCOMPARE(window_->SelectedRoute(), row.route);
        // The row lists the route's roads by number.
        QStringList roads;
        for (const int32_t road : row.after)
            roads << QString::number(road);
        // On failure the message prints the tooltip actually shown.
        QVERIFY2(rowTip(row.route).contains(QString::fromUtf8("Дороги: ") + roads.join(' ')),
            qPrintable(rowTip(row.route)));
        // Each click is one step back.
        QCOMPARE(window_->UndoStack()->count(), static_cast<int>(row.clicks.size()));
        // One Ctrl+Z per click must reach `before`, so each click is exactly one step, including
        // one that cuts several roads or drives on with Shift.
        for (std::size_t k = 0; k < row.clicks.size(); ++k)
            key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window_->Route(row.route), row.before);
    }

    void theStatusLineSaysWhatAClickDoes()
    {
        open();
        // The hint must be visible at opening and must explain both the plain click that cuts and
        // the Shift click that extends.
        auto* hint = window_->findChild<QLabel*>("HintLabel");
        QVERIFY(hint && hint->isVisible());
        QVERIFY(hint->text().contains(QString::fromUtf8("щелчок по дороге маршрута обрезает")));
        QVERIFY(hint->text().contains(QString::fromUtf8("Shift+щелчок продлевает маршрут")));
    }

    void aClickBesideTheRowsKeepsTheRoute()
    {
        open();
        // Route 2 is selected first, so a click that changes nothing can be told from one that
        // selects.
        window_->SelectRoute(2);
        auto* grid = window_->findChild<QTableWidget*>("RouteGrid");
        // The colour cell of route 4, which cannot be selected.
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(4, 0)).center());
        QCOMPARE(window_->SelectedRoute(), 2);
        // The table's selection must stay on row 2 as well, not only the window's selected route.
        QCOMPARE(grid->selectedRanges().size(), 1);
        QCOMPARE(grid->selectedRanges().constFirst().topRow(), 2);
        // A number cell selects its route.
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(4, 1)).center());
        QCOMPARE(window_->SelectedRoute(), 4);
    }

    void aDragPansAndClicksNothing()
    {
        open();
        window_->SelectRoute(5);
        RouteMapView* map = window_->Map();
        // The drag starts on road 41, which lies on route 5. A click there would change the route,
        // so the unchanged route shows that the drag clicked nothing.
        const QPoint from = roadMiddle(41);
        const QPointF sceneBefore = map->mapToScene(from);
        QTest::mousePress(map->viewport(), Qt::LeftButton, {}, from);
        // Eight moves of (10,5) end at (80,40), where the button is released.
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(map->viewport(), from + QPoint(10 * step, 5 * step));
        QTest::mouseRelease(map->viewport(), Qt::LeftButton, {}, from + QPoint(80, 40));
        QCOMPARE(window_->Route(5), kShippedRoute5);
        // The town moved with the hand: the point first under it is there now.
        const QPointF sceneAfter = map->mapToScene(from + QPoint(80, 40));
        // The scene point under the press must now lie under the release, within 2 pixels.
        // Dividing by the scale m11 turns those 2 pixels into scene units.
        QVERIFY2(QLineF(sceneBefore, sceneAfter).length() < 2.0 / map->transform().m11(),
            "the map did not follow the drag");
        // A clean undo stack confirms that the drag recorded no step.
        QVERIFY(window_->UndoStack()->isClean());
    }

    void theWheelZoomsAboutTheCursor()
    {
        open();
        RouteMapView* map = window_->Map();
        const QPoint at = roadMiddle(34);
        const QPointF under = map->mapToScene(at);
        const double scaleBefore = map->transform().m11();
        // An angle delta of 240 is two wheel notches of 120 each, turned forward to zoom in.
        QWheelEvent wheel(at, map->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 240),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map->viewport(), &wheel);
        // Two notches must enlarge the scale by more than a fifth.
        QVERIFY(map->transform().m11() > scaleBefore * 1.2);
        const QPoint stillThere = map->mapFromScene(under);
        // Zooming about the cursor keeps the scene point under it within 2 pixels of where it was.
        QVERIFY2((stillThere - at).manhattanLength() <= 2, "the point under the cursor moved");
        // Zoomed in, a click still finds the road under the cursor.
        QCOMPARE(map->RoadAt(at), 34);
    }

    void resizingFitsTheTown()
    {
        open();
        RouteMapView* map = window_->Map();
        // Eight notches zoom far in at the corner, so some roads leave the view before the resize.
        QWheelEvent wheel(QPointF(10, 10), map->viewport()->mapToGlobal(QPoint(10, 10)), QPoint(),
            QPoint(0, 960), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map->viewport(), &wheel);
        const QSize before = map->viewport()->size();
        window_->resize(900, 640);
        // The viewport's new size arrives through layout events, so the check is retried until it
        // changes.
        QTRY_VERIFY(map->viewport()->size() != before);
        // After the resize every road's midpoint is in sight again, so a resize fits the whole
        // town and gives up the zoom.
        for (int32_t road = 0; road < town_.scene.segmentCount; ++road)
            QVERIFY2(map->viewport()->rect().contains(roadMiddle(road)), "a road is out of sight");
    }

    void hoverHighlightsARoad()
    {
        open();
        RouteMapView* map = window_->Map();
        // Hover reaches the view through events, so the highlighted road is polled with QTRY.
        QTest::mouseMove(map->viewport(), roadMiddle(17));
        QTRY_COMPARE(map->HoveredRoad(), 17);
        const std::optional<RoadScale> scale = town_.scale;
        QVERIFY(scale.has_value());
        // The expected length is that of a one-road route of road 17, in kilometres, formatted as
        // the window formats lengths.
        const double km = routeLength(town_.scene, {17}, *scale) / 1000;
        QCOMPARE(map->viewport()->toolTip(), QString::fromUtf8("Дорога 17: %1 км").arg(KmText(km)));
        // Far from every road nothing is highlighted.
        QTest::mouseMove(map->viewport(), QPoint(1, 1));
        QTRY_COMPARE(map->HoveredRoad(), -1);
    }

    void undoAndRedoEveryStep_data() { AddRows<UndoRow>(kUndoRows); }
    void undoAndRedoEveryStep()
    {
        const UndoRow& row = CurrentRow<UndoRow>(kUndoRows);
        open();
        // The first snapshot is the opened state. A step's result is added only when it differs
        // from the last snapshot, so steps that change nothing are not expected to leave an undo
        // step.
        std::vector<std::array<Roads, routeCountInTable>> states {routes()};
        for (const Action& action : row.actions) {
            act(action);
            if (routes() != states.back())
                states.push_back(routes());
        }
        QVERIFY2(states.size() > 1, "the steps changed nothing");
        // One undo step per change. For example, the "clicks" row gives select, clear and three
        // clicks: four changes when clear empties route 5, so four steps.
        QCOMPARE(window_->UndoStack()->count(), static_cast<int>(states.size()) - 1);
        // Undoing walks the snapshots back one by one until the stack is clean and the title no
        // longer shows unsaved changes.
        for (std::size_t k = states.size() - 1; k > 0; --k) {
            key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(routes(), states[k - 1]);
        }
        QVERIFY(window_->UndoStack()->isClean());
        QVERIFY(!window_->isWindowModified());
        // Ctrl+Shift+Z redoes each step in order, and the window is marked modified again at the
        // end.
        for (std::size_t k = 1; k < states.size(); ++k) {
            key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(routes(), states[k]);
        }
        QVERIFY(window_->isWindowModified());
    }

    void aRoundTripKeepsTheShippedFile()
    {
        open();
        // A save with no edits must write mars.dat byte for byte as shipped, with no box, so
        // reading and writing routes lose and reorder nothing.
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FileBytes(inFolder("mars.dat")), FileBytes(Shipped("mars.dat")));
        QVERIFY(boxes_->seen.empty());
    }

    void savedRoutesReadBackWithTheViewersLengths()
    {
        open();
        window_->SelectRoute(5);
        // Route 5 is cleared and built again road by road as route 1's way, so two routes hold the
        // same roads.
        window_->ClearClick();
        for (const int road : kShippedRoute1)
            clickRoad(road);
        window_->SelectRoute(2);
        // Route 2 loses its last road and no longer reaches the university.
        window_->BackspaceClick();
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(window_->UndoStack()->isClean());
        // A box is allowed only if it names mars.dat, which the save may raise about route 2.
        QVERIFY(boxes_->seen.empty() || boxes_->seen.front().text.contains("mars.dat"));
        const auto saved = routes();

        // A second window built on the saved folder must read back every route as the first window
        // saved it.
        TRoutesForm again(folder_->path().toStdString());
        for (int route = 0; route < routeCountInTable; ++route)
            QCOMPARE(again.Route(route), saved[static_cast<std::size_t>(route)]);

        // The viewer's export of the saved file gives the metres that the length cells must show
        // in kilometres.
        const auto metres = ExportedMetres(folder_->path());
        QVERIFY2(metres.has_value(), "routemap --export failed");
        // Route 2, cut short of the university, drives no length.
        for (int route = 0; route < routeCountInTable; ++route)
            QCOMPARE(cell(route, LengthColumn),
                route == 2 ? QString::fromUtf8(kNoRouteLength)
                           : KmText((*metres)[static_cast<std::size_t>(route)] / 1000));
        // Route 5 is now route 1's way, so it is just as long.
        QCOMPARE(cell(5, LengthColumn), cell(1, LengthColumn));
    }

    void aGapIsShownAndSavedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        // Data rows give the answer to the save's question about the gap, and whether the save
        // must then succeed.
        QTest::newRow("cancel") << static_cast<int>(QMessageBox::Cancel) << false;
        QTest::newRow("save all the same") << static_cast<int>(QMessageBox::Save) << true;
    }
    void aGapIsShownAndSavedOnlyWhenConfirmed()
    {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        // Route 1 jumps from road 2 to road 63, which do not meet.
        QByteArray routes = FileBytes(inFolder("mars.dat"));
        // Route 1's shipped line is replaced by a three-road route 0, 2, 63, whose roads 2 and 63
        // do not meet.
        routes.replace("10 0 2 3 10 17 23 31 38 53 63\n", "3 0 2 63\n");
        QVERIFY(WriteFile(inFolder("mars.dat"), routes, false));
        open();
        QCOMPARE(cell(1, StateColumn),
            QString::fromUtf8("маршрут 1: у дорог 2 и 63 нет общего конца (разрыв)"));
        window_->SelectRoute(0);
        // Backspace on route 0 makes an edit, so there is something to save.
        window_->BackspaceClick();
        boxes_->answers = {static_cast<QMessageBox::StandardButton>(answer)};
        QCOMPARE(window_->SaveClick(), saved);
        // Exactly one box: the question about the gap.
        QCOMPARE(boxes_->seen.size(), std::size_t {1});
        // The question names the place and the fault in Russian.
        QVERIFY2(boxes_->seen.front().text.contains(QString::fromUtf8(
                     "mars.dat, строка 2: маршрут 1: у дорог 2 и 63 нет общего конца (разрыв)")),
            qPrintable(boxes_->seen.front().text));
        // The file differs from the prepared bytes exactly when the save went ahead.
        QCOMPARE(FileBytes(inFolder("mars.dat")) == routes, !saved);
        // Either way the gap stays in the file as written: saving all the same does not repair
        // route 1.
        QVERIFY(FileBytes(inFolder("mars.dat")).contains("\n3 0 2 63\n"));
        QCOMPARE(window_->UndoStack()->isClean(), saved);
    }

    void aFailedSaveKeepsTheOldFile_data() { AddRows<SaveFailureRow>(kSaveFailureRows); }
    void aFailedSaveKeepsTheOldFile()
    {
        const SaveFailureRow& row = CurrentRow<SaveFailureRow>(kSaveFailureRows);
        row.prepare(folder_->path());
        // Read after prepare, so this is the file as the failing save finds it.
        const QByteArray before = FileBytes(inFolder("mars.dat"));
        open();
        // Cuts route 0 back to its first road, or starts it there.
        window_->SelectRoute(0);
        clickRoad(0);
        QCOMPARE(window_->SaveClick(), row.saved);
        // A failed save leaves mars.dat's bytes as they were, and the undo stack stays unclean, so
        // the edit is still unsaved.
        QCOMPARE(FileBytes(inFolder("mars.dat")) == before, !row.saved);
        QCOMPARE(window_->UndoStack()->isClean(), row.saved);
        if (row.saved) {
            // After the save mars.dat is still a link, and no box was raised.
            QVERIFY(QFileInfo(inFolder("mars.dat")).isSymLink());
            QVERIFY(boxes_->seen.empty());
        } else {
            QCOMPARE(boxes_->seen.size(), std::size_t {1});
            QCOMPARE(boxes_->seen.front().text, QString::fromUtf8(row.message));
        }
    }

    void closingAsksAboutUnsavedRoutes_data() { AddRows<CloseRow>(kCloseRows); }
    void closingAsksAboutUnsavedRoutes()
    {
        const CloseRow& row = CurrentRow<CloseRow>(kCloseRows);
        open();
        window_->SelectRoute(4);
        // Backspace on route 4 is the unsaved edit the question is about.
        window_->BackspaceClick();
        QVERIFY(window_->isWindowModified());
        boxes_->answers = {row.answer};
        // close() returns false when the window stays open, which only Cancel does.
        QCOMPARE(window_->close(), row.windowCloses);
        QCOMPARE(boxes_->seen.size(), std::size_t {1});
        // Compared with the shipped file: only Save writes route 4's shorter line.
        QCOMPARE(
            FileBytes(inFolder("mars.dat")) != FileBytes(Shipped("mars.dat")), row.fileChanges);
        QCOMPARE(window_->isVisible(), !row.windowCloses);
    }

    void closingUnchangedAsksNothing()
    {
        open();
        // A window without edits closes at once, without a box.
        QVERIFY(window_->close());
        QVERIFY(boxes_->seen.empty());
    }

    void filesWithFaultsStillOpen_data() { AddRows<FaultRow>(kFaultRows); }
    void filesWithFaultsStillOpen()
    {
        const FaultRow& row = CurrentRow<FaultRow>(kFaultRows);
        row.prepare(folder_->path());
        open();
        auto* faults = window_->findChild<QPlainTextEdit*>("FaultsText");
        // The panel is shown exactly when the row expects a fault line, and hidden for clean
        // files.
        QCOMPARE(faults->isVisible(), row.expectedLine != nullptr);
        if (row.expectedLine)
            QVERIFY2(faults->toPlainText().contains(QString::fromUtf8(row.expectedLine)),
                qPrintable(faults->toPlainText()));
        int withRoads = 0;
        for (int route = 0; route < routeCountInTable; ++route)
            withRoads += window_->Route(route).empty() ? 0 : 1;
        // Counts the routes that loaded with roads, so a fault in one place does not empty the
        // others.
        QCOMPARE(withRoads, row.routesWithRoads);
    }

    void theMileageGoesIntoTheForm_data() { AddRows<MileageRow>(kMileageRows); }
    void theMileageGoesIntoTheForm()
    {
        const MileageRow& row = CurrentRow<MileageRow>(kMileageRows);
        // The forms here are local, not forms_, so answerer() is not usable in this case; its
        // boxes are read from forms.boxes.
        boxes_.reset();  // the forms' own answerer records the calculation's boxes
        BothForms forms;
        forms.form1->AttachResultsForm(forms.form2.get());
        forms.form1->show();
        open();
        window_->AttachInputForm(forms.form1.get());
        // The form's nine buses, spread with the first routes taking the rest.
        for (int route = 0; route < routeCountInTable; ++route)
            QCOMPARE(window_->Buses(route), route < 3 ? 2 : 1);
        for (int route = 0; route < routeCountInTable; ++route)
            window_->SetBuses(route, row.buses[static_cast<std::size_t>(route)]);

        const auto metres = ExportedMetres(folder_->path());
        QVERIFY(metres.has_value());
        // The expected mileage is the sum over the routes of buses times the viewer's kilometres.
        double km = 0;
        for (int route = 0; route < routeCountInTable; ++route)
            km += row.buses[static_cast<std::size_t>(route)]
                * (*metres)[static_cast<std::size_t>(route)] / 1000;
        window_->findChild<QAction*>("ToFormAction")->trigger();
        auto* mileage = forms.form1->findChild<QLineEdit*>("Edit3");
        // Edit3 gets the mileage in the form's own field format, and Edit12 the total of the buses
        // put on the routes.
        QCOMPARE(mileage->text(), QString::fromStdString(mileageFieldText(km)));
        QCOMPARE(forms.form1->findChild<QLineEdit*>("Edit12")->text(),
            QString::fromUtf8(row.busCountAfter));
        QVERIFY(
            window_->findChild<QLabel*>("MileageLabel")->text().endsWith(QString::fromUtf8(" км")));

        // Boxes from opening are cleared, so only the calculation's boxes are counted.
        forms.boxes->seen.clear();
        forms.form1->findChild<QPushButton*>("Button1")->click();
        QCOMPARE(!forms.boxes->seen.empty(), row.guardSpeaks);
        // When the guard speaks, the results form stays hidden.
        QCOMPARE(forms.form2->isVisible(), !row.guardSpeaks);
    }

    // Each route with buses that can be driven leaves at each speed as the
    // single run of one bus on it does, with the form's other inputs; the
    // route's mileage as the viewer measures it.
    void eachRouteLeavesAsOneBusOnIt_data() { AddRows<TimetableRow>(kTimetableRows); }
    void eachRouteLeavesAsOneBusOnIt()
    {
        const TimetableRow& row = CurrentRow<TimetableRow>(kTimetableRows);
        // The metres are exported before the case's changes, so they are the shipped routes'
        // lengths.
        const auto metres = ExportedMetres(folder_->path());
        QVERIFY(metres.has_value());
        openWithForm();
        row.drive(*window_, *forms_->form1);
        const CostInputs inputs = forms_->form1->GatherInputs();
        const auto* grid = window_->findChild<QTableWidget*>("TimetableGrid");
        QVERIFY(grid != nullptr);
        // Column 0 is the route number, column 1 its length, then one column per speed of
        // kScheduleSpeedsKmh.
        QCOMPARE(grid->columnCount(), 2 + static_cast<int>(kScheduleSpeedsKmh.size()));
        const auto text
            = [grid](int route, int column) { return grid->item(route, column)->text(); };
        for (int route = 0; route < routeCountInTable; ++route) {
            const double km = (*metres)[static_cast<std::size_t>(route)] / 1000;
            const auto untimed = std::find_if(row.withoutTimes.begin(), row.withoutTimes.end(),
                [route](const auto& reason) { return reason.first == route; });
            QCOMPARE(text(route, 0), QString::number(route));
            // A route without times shows its reason in the first speed column, spanned over all
            // the speed columns, and no length is checked for it.
            if (untimed != row.withoutTimes.end()) {
                QCOMPARE(text(route, 2), QString::fromUtf8(untimed->second));
                QCOMPARE(grid->columnSpan(route, 2), static_cast<int>(kScheduleSpeedsKmh.size()));
                continue;
            }
            QCOMPARE(text(route, 1), KmText(km));
            // The single run is built from the form's inputs with this route's mileage and a bus
            // count of one.
            CostInputs single = inputs;
            single.MileageAll = mileageFieldText(km);
            single.BusCount = std::string(1, '1');
            BusCountGuard guard;
            // The guard is initialised with the same count of one, so the run is not stopped by
            // the bus count message.
            InitGuard(guard, single.BusCount);
            const CalcResult run = Calculate(single, guard);
            QCOMPARE(run.Outcome != CalcOutcome::Done, row.route5At20 == nullptr);
            // A refused run puts its message in the first speed column, spanned over every speed.
            if (run.Outcome != CalcOutcome::Done) {
                QCOMPARE(text(route, 2), QString::fromStdString(run.Message));
                QCOMPARE(grid->columnSpan(route, 2), static_cast<int>(kScheduleSpeedsKmh.size()));
                continue;
            }
            // A timed route has one cell per speed, with no span.
            QCOMPARE(grid->columnSpan(route, 2), 1);
            for (std::size_t k = 0; k < kScheduleSpeedsKmh.size(); ++k)
                QCOMPARE(text(route, 2 + static_cast<int>(k)),
                    QString::fromStdString(run.Report.Schedule[k].DepartureText));
        }
        // Column 2 of route 5 is its first speed. Rows where the model refuses the inputs skip
        // this check.
        QVERIFY(row.route5At20 == nullptr || text(5, 2) == QString::fromUtf8(row.route5At20));
    }

    void statesNameEveryFault_data() { AddRows<StateRow>(kStateRows); }
    void statesNameEveryFault()
    {
        const StateRow& row = CurrentRow<StateRow>(kStateRows);
        // A null `routes` keeps the shipped mars.dat.
        if (row.routes)
            QVERIFY(WriteFile(inFolder("mars.dat"), row.routes, false));
        open();
        QCOMPARE(cell(row.route, StateColumn), QString::fromUtf8(row.state));
        // The row's tooltip holds the whole state, where the cell cuts it short,
        // and so does the line under the table for the selected route.
        QVERIFY(rowTip(row.route).endsWith(QString::fromUtf8(row.state)));
        window_->SelectRoute(row.route);
        // Selecting the route puts its line under the table.
        QCOMPARE(stateLine(), QString::fromUtf8(row.line));
    }

    void brokenRoutesDriveNoMileage_data() { AddRows<BrokenMileageRow>(kBrokenMileageRows); }
    void brokenRoutesDriveNoMileage()
    {
        const BrokenMileageRow& row = CurrentRow<BrokenMileageRow>(kBrokenMileageRows);
        QVERIFY(WriteFile(inFolder("mars.dat"), row.routes, false));
        openWithForm();
        // Buses are put after opening, so the mileage label is rebuilt from them.
        window_->PutBuses(row.buses);
        for (int route = 0; route < routeCountInTable; ++route) {
            // A route listed in `withLength` must show a length. Every other route must show
            // kNoRouteLength.
            const bool length = std::find(row.withLength.begin(), row.withLength.end(), route)
                != row.withLength.end();
            QVERIFY2((cell(route, LengthColumn) != QString::fromUtf8(kNoRouteLength)) == length,
                qPrintable(cell(route, LengthColumn)));
        }
        QCOMPARE(
            window_->findChild<QLabel*>("MileageLabel")->text(), QString::fromUtf8(row.mileage));
    }

    void aMarkerOffTheRoadsIsNamed_data() { AddRows<FarMarkerRow>(kFarMarkerRows); }
    void aMarkerOffTheRoadsIsNamed()
    {
        const FarMarkerRow& row = CurrentRow<FarMarkerRow>(kFarMarkerRows);
        // The marker line is replaced in place, so every other line of the drawing keeps its
        // bytes.
        QList<QByteArray> lines = FileBytes(inFolder("town.fig")).split('\n');
        lines[row.line - 1] = MarkerAt(row.line, row.x, row.y);
        QVERIFY(WriteFile(inFolder("town.fig"), lines.join('\n'), false));
        open();
        window_->SelectRoute(0);
        // The shortest way is still found and raises no box. The fault appears only in the state.
        window_->ShortestClick();
        QVERIFY(boxes_->seen.empty());
        QVERIFY2(
            cell(0, StateColumn) == QString::fromUtf8(row.state), qPrintable(cell(0, StateColumn)));
        const QString state = QString::fromUtf8(row.state);
        // A state starting "маршрут" is capitalised for the line under the table. Otherwise the
        // line gets "Состояние маршрута 0: " before the state.
        QCOMPARE(stateLine(),
            state.startsWith(QString::fromUtf8("маршрут"))
                ? state.at(0).toUpper() + state.mid(1)
                : QString::fromUtf8("Состояние маршрута 0: %1").arg(state));
    }

    void theFormGetsOnlyDrivableMileage_data() { AddRows<ToFormRow>(kToFormRows); }
    void theFormGetsOnlyDrivableMileage()
    {
        const ToFormRow& row = CurrentRow<ToFormRow>(kToFormRows);
        if (row.routes)
            QVERIFY(WriteFile(inFolder("mars.dat"), row.routes, false));
        openWithForm();
        // When set by hand, buses are set route by route after opening, replacing the spread made
        // on attachment.
        if (row.buses)
            for (int route = 0; route < routeCountInTable; ++route)
                window_->SetBuses(route, (*row.buses)[static_cast<std::size_t>(route)]);
        // The form's fields are read before "В форму", so a refusal can be shown to leave them
        // untouched.
        const QString mileageBefore = formField("Edit3")->text();
        const QString busCountBefore = formField("Edit12")->text();
        window_->findChild<QAction*>("ToFormAction")->trigger();
        if (row.refusal) {
            QCOMPARE(answerer().seen.size(), std::size_t {1});
            const QString text = answerer().seen.front().text;
            QVERIFY2(text.startsWith(QString::fromUtf8(row.refusal)), qPrintable(text));
            // Each route named by its buses and its state as the table says it.
            for (int route = 0; route < routeCountInTable; ++route) {
                // For example, route 5 of kRouteFiveEmpty with 1 bus gives "Маршрут 5 (автобусов:
                // 1): " followed by its state cell.
                const QString line = QString::fromUtf8("Маршрут %1 (автобусов: %2): %3")
                                         .arg(route)
                                         .arg(window_->Buses(route))
                                         .arg(cell(route, StateColumn));
                const bool named
                    = std::find(row.named.begin(), row.named.end(), route) != row.named.end();
                QVERIFY2(text.contains(line) == named, qPrintable(line));
            }
            QCOMPARE(formField("Edit3")->text(), mileageBefore);
            QCOMPARE(formField("Edit12")->text(), busCountBefore);
            return;
        }
        QVERIFY(answerer().seen.empty());
        const auto metres = ExportedMetres(folder_->path());
        QVERIFY(metres.has_value());
        // Accepted: the mileage is buses times the viewer's kilometres summed over the routes, and
        // the bus count is the buses' total.
        double km = 0;
        int busCount = 0;
        for (int route = 0; route < routeCountInTable; ++route) {
            km += window_->Buses(route) * (*metres)[static_cast<std::size_t>(route)] / 1000;
            busCount += window_->Buses(route);
        }
        QCOMPARE(formField("Edit3")->text(), QString::fromStdString(mileageFieldText(km)));
        QCOMPARE(formField("Edit12")->text(), QString::number(busCount));
    }

    void aFirstRoadTakesTheUnassignedBuses_data() { AddRows<FirstRoadRow>(kFirstRoadRows); }
    void aFirstRoadTakesTheUnassignedBuses()
    {
        const FirstRoadRow& row = CurrentRow<FirstRoadRow>(kFirstRoadRows);
        QVERIFY(WriteFile(inFolder("mars.dat"), kRouteFiveEmpty, false));
        openWithForm();
        // After opening, the nine form buses go to the five routes with roads as 2,2,2,2,1, and
        // route 5 gets 0.
        QCOMPARE(buses(), (RouteBuses {2, 2, 2, 2, 1, 0}));
        // The form's count is changed after the spread, so the unassigned buses are this count
        // minus the routes' total.
        formField("Edit12")->setText(QString::fromUtf8(row.formBusCount));
        if (row.set)
            window_->SetBuses(row.set->first, row.set->second);
        window_->SelectRoute(row.route);
        const Roads roadsBefore = window_->Route(row.route);
        QCOMPARE(window_->Buses(row.route), row.busesBefore);
        const int steps = window_->UndoStack()->count();
        act(row.action);
        QVERIFY(window_->Route(row.route) != roadsBefore);
        QCOMPARE(window_->Buses(row.route), row.busesAfter);
        // Roads and buses are one step.
        QCOMPARE(window_->UndoStack()->count(), steps + 1);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window_->Route(row.route), roadsBefore);
        QCOMPARE(window_->Buses(row.route), row.busesBefore);
        // Redo brings the buses back with the roads.
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window_->Buses(row.route), row.busesAfter);
    }

    void spreadingTheBusesIsOneStep_data() { AddRows<SpreadRow>(kSpreadRows); }
    void spreadingTheBusesIsOneStep()
    {
        const SpreadRow& row = CurrentRow<SpreadRow>(kSpreadRows);
        if (row.routes)
            QVERIFY(WriteFile(inFolder("mars.dat"), row.routes, false));
        openWithForm();
        // The user's own spread first: a step for each route changed.
        const RouteBuses byHand {0, 5, 0, 0, 1, 0};
        for (int route = 0; route < routeCountInTable; ++route)
            window_->SetBuses(route, byHand[static_cast<std::size_t>(route)]);
        QCOMPARE(buses(), byHand);
        const int steps = window_->UndoStack()->count();
        // The count is typed after the hand spread, so the spread reads the new text.
        formField("Edit12")->setText(QString::fromUtf8(row.formBusCount));
        window_->findChild<QAction*>("SpreadBusesAction")->trigger();
        if (!row.spread) {
            QCOMPARE(answerer().seen.size(), std::size_t {1});
            QCOMPARE(answerer().seen.front().text, QString::fromUtf8(row.refusal));
            QCOMPARE(buses(), byHand);
            // A refusal leaves the hand spread and adds no step.
            QCOMPARE(window_->UndoStack()->count(), steps);
            return;
        }
        QVERIFY(answerer().seen.empty());
        QCOMPARE(buses(), *row.spread);
        // The whole spread is one step, so a single Ctrl+Z brings back the hand spread.
        QCOMPARE(window_->UndoStack()->count(), steps + 1);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(buses(), byHand);
    }

    void theFaultsPanelFollowsEveryChange_data() { AddRows<PanelRow>(kPanelRows); }
    void theFaultsPanelFollowsEveryChange()
    {
        const PanelRow& row = CurrentRow<PanelRow>(kPanelRows);
        if (row.routes)
            QVERIFY(WriteFile(inFolder("mars.dat"), row.routes, false));
        else
            QVERIFY(QFile::remove(inFolder("mars.dat")));
        open();
        for (const Action& action : row.steps)
            act(action);
        if (row.save) {
            // Saving through Ctrl+S must create mars.dat when it was missing.
            key(Qt::Key_S, Qt::ControlModifier);
            QVERIFY(QFile::exists(inFolder("mars.dat")));
        }
        auto* panel = window_->findChild<QPlainTextEdit*>("FaultsText");
        const QString text = panel->toPlainText();
        // The panel is hidden exactly when it has no text.
        QCOMPARE(panel->isVisible(), !text.isEmpty());
        QCOMPARE(text.isEmpty(), row.shown.empty());
        for (const char* line : row.shown)
            QVERIFY2(text.contains(QString::fromUtf8(line)), qPrintable(text));
        for (const char* words : row.gone)
            QVERIFY2(!text.contains(QString::fromUtf8(words)), qPrintable(text));
        // None of these steps raises a box.
        QVERIFY(boxes_->seen.empty());
    }

    // Every text the window shows, and each message box it raises, is in
    // Russian: no Latin letter but in file and key names. The boxes' caption
    // is the program's title and their OK button says "OK", as everywhere
    // in the calculator.
    void everyTextIsRussian_data() { AddRows<TextsRow>(kTextsRows); }
    void everyTextIsRussian()
    {
        const TextsRow& row = CurrentRow<TextsRow>(kTextsRows);
        row.prepare(folder_->path());
        openWithForm();
        // Each row's drive runs with the forms' answerer, so its boxes are recorded and answered.
        row.drive(*window_, *forms_->form1, answerer());
        QStringList texts;
        for (const SeenBox& box : answerer().seen) {
            QCOMPARE(box.title, QStringLiteral("Kelvara"));
            texts << box.text;
            // "OK" buttons are left out of the scan, since the calculator uses that label.
            for (const QString& button : box.buttons)
                if (button != QStringLiteral("OK"))
                    texts << button;
        }
        QCOMPARE(answerer().seen.size(), row.boxes);
        // The window itself is added to its children, so its title and tooltip are scanned too.
        QList<QWidget*> widgets = window_->findChildren<QWidget*>();
        widgets << window_.get();
        for (const QWidget* widget : widgets) {
            texts << widget->windowTitle() << widget->toolTip() << widget->statusTip()
                  << widget->whatsThis();
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                texts << label->text();
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                texts << button->text();
            if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
                texts << edit->toPlainText() << edit->placeholderText();
            if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
                texts << edit->text() << edit->placeholderText();
            // Every header, cell text and cell tooltip of each table is scanned. Each item must
            // exist, or the lookup returns null.
            if (const auto* table = qobject_cast<const QTableWidget*>(widget))
                for (int column = 0; column < table->columnCount(); ++column) {
                    texts << table->horizontalHeaderItem(column)->text();
                    for (int route = 0; route < table->rowCount(); ++route)
                        texts << table->item(route, column)->text()
                              << table->item(route, column)->toolTip();
                }
            // The map's scene items add their tooltips and their plain or rich text.
            if (const auto* view = qobject_cast<const QGraphicsView*>(widget))
                for (const QGraphicsItem* item : view->scene()->items()) {
                    texts << item->toolTip();
                    if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
                        texts << simple->text();
                    if (const auto* rich = dynamic_cast<const QGraphicsTextItem*>(item))
                        texts << rich->toPlainText();
                }
        }
        for (const QAction* action : window_->findChildren<QAction*>())
            texts << action->text() << action->toolTip() << action->statusTip()
                  << action->iconText();
        // Every road's tooltip is asked for directly, since it shows only on hover.
        for (int road = 0; road < town_.scene.segmentCount; ++road)
            texts << window_->Map()->RoadToolTip(road);
        // The two file names are the only Latin allowed. Any other Latin text found is returned,
        // printed, and fails the case.
        const QString latin
            = FirstLatinText(texts, {QStringLiteral("town.fig"), QStringLiteral("mars.dat")});
        QVERIFY2(latin.isEmpty(), qPrintable(latin));
    }

    void everyActionIsInAMenu_data() { AddRows<MenuRow>(kMenuRows); }
    void everyActionIsInAMenu()
    {
        const MenuRow& row = CurrentRow<MenuRow>(kMenuRows);
        open();
        auto* action = window_->findChild<QAction*>(QString::fromLatin1(row.action));
        QVERIFY(action != nullptr);
        QCOMPARE(action->shortcut(), row.key);
        QStringList menus;
        // The action must appear in exactly one top-level menu, the row's.
        for (const QAction* title : window_->menuBar()->actions())
            if (title->menu() && title->menu()->actions().contains(action))
                menus << title->text();
        QCOMPARE(menus, QStringList {QString::fromUtf8(row.menu)});
        // One accelerator letter, and no other item of the menu has it.
        QCOMPARE(action->text().count(QLatin1Char('&')), 1);
        // A menu item's accelerator letter is the lower-cased character after '&'. An item without
        // '&' gives a null QChar.
        const auto letter = [](const QAction* item) {
            const qsizetype at = item->text().indexOf(QLatin1Char('&'));
            return at < 0 ? QChar() : item->text().at(at + 1).toLower();
        };
        // Separators are skipped, and no other item of the same menu may share the action's
        // letter.
        for (const QAction* title : window_->menuBar()->actions())
            if (title->text() == QString::fromUtf8(row.menu))
                for (const QAction* other : title->menu()->actions())
                    QVERIFY2(
                        other == action || other->isSeparator() || letter(other) != letter(action),
                        qPrintable(other->text()));
    }

    void aRoadIsAddedByKeyboard_data() { AddRows<TypedRoadRow>(kTypedRoadRows); }
    void aRoadIsAddedByKeyboard()
    {
        const TypedRoadRow& row = CurrentRow<TypedRoadRow>(kTypedRoadRows);
        QVERIFY(WriteFile(inFolder("mars.dat"), kRouteFiveEmpty, false));
        open();
        // Ctrl plus the route's digit selects it. For example, route 5 is Qt::Key_0 + 5, which is
        // Qt::Key_5.
        key(static_cast<Qt::Key>(Qt::Key_0 + row.route), Qt::ControlModifier);
        QCOMPARE(window_->SelectedRoute(), row.route);
        const Roads before = window_->Route(row.route);
        // Ctrl+D opens the road field and gives it focus, which the focus widget lookup relies on.
        key(Qt::Key_D, Qt::ControlModifier);
        QWidget* field = QApplication::focusWidget();
        QVERIFY(field != nullptr);
        int road = -1;
        if (row.typed) {
            QTest::keyClicks(field, QString::fromLatin1(row.typed));
            road = QString::fromLatin1(row.typed).toInt();
        } else {
            for (int step = 0; step < row.steps; ++step)
                QTest::keyClick(field, Qt::Key_Down);
            // The road chosen is the one the down presses reach among the roads that continue the
            // route. Two steps pick the second.
            road = continuingRoads(town_.scene, before)[static_cast<std::size_t>(row.steps - 1)];
        }
        QTest::keyClick(field, Qt::Key_Return);
        // A road the drawing lacks raises exactly one box, and an accepted road raises none.
        QCOMPARE(answerer().seen.size(), std::size_t {row.added ? 0U : 1U});
        // The same as a click on the road.
        QCOMPARE(window_->Route(row.route),
            row.added ? ::clickRoad(town_.scene, before, road, ClickMode::edit) : before);
    }

    // Ctrl+Z in a bus count takes back the window's step, not the box's
    // digits; Enter there hands Backspace back to the route.
    void theBusCountLeavesTheRouteKeys()
    {
        openWithForm();
        window_->SelectRoute(1);
        const Roads route = window_->Route(1);
        const int buses = window_->Buses(1);
        key(Qt::Key_B, Qt::ControlModifier);
        QWidget* box = QApplication::focusWidget();
        // Ctrl+B focuses the selected route's bus box, named Buses1 for route 1.
        QCOMPARE(box, window_->findChild<QWidget*>("Buses1"));
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(window_->Buses(1), buses + 1);
        const int steps = window_->UndoStack()->index();
        // Ctrl+Z inside the box moves the window's undo index back one step and restores the bus
        // count.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window_->UndoStack()->index(), steps - 1);
        QCOMPARE(window_->Buses(1), buses);
        QTest::keyClicks(box, QStringLiteral("7"));
        // Return takes the typed count as the route's buses, and focus leaves the box.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(window_->Buses(1), 7);
        // Backspace now cuts route 1's last road and does not touch the buses.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(window_->Route(1), Roads(route.begin(), route.end() - 1));
        QCOMPARE(window_->Buses(1), 7);
    }

    // However many faults the panel lists, both tables show all six rows,
    // and every heading whole, at the size the window opens with.
    void theTimetableKeepsEveryRowInSight()
    {
        QVERIFY(WriteFile(inFolder("mars.dat"), kBrokenRoutes, false));
        open();
        // The window is resized, then given 50 ms to lay out, with the faults panel showing for
        // the broken routes.
        window_->resize(1240, 700);
        QTest::qWait(50);
        QVERIFY(window_->findChild<QPlainTextEdit*>("FaultsText")->isVisible());
        for (const char* table : {"RouteGrid", "TimetableGrid"}) {
            const auto* rows = window_->findChild<QTableWidget*>(table);
            // Column 1 of each of the six rows must lie inside the table's viewport, so no row
            // scrolls out of sight.
            for (int route = 0; route < routeCountInTable; ++route)
                QVERIFY2(rows->viewport()->rect().contains(
                             rows->visualRect(rows->model()->index(route, 1))),
                    qPrintable(QStringLiteral("%1 %2").arg(table).arg(route)));
        }
        const auto* grid = window_->findChild<QTableWidget*>("TimetableGrid");
        const QHeaderView* header = grid->horizontalHeader();
        // Each heading, wrapped to its section's width less 8 pixels, must fit within the header's
        // height.
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QRect needed = header->fontMetrics().boundingRect(
                QRect(0, 0, header->sectionSize(column) - 8, 1000),
                Qt::AlignCenter | Qt::TextWordWrap, grid->horizontalHeaderItem(column)->text());
            QVERIFY2(needed.height() <= header->height(),
                qPrintable(grid->horizontalHeaderItem(column)->text()));
        }
    }

    void bothFormsOfferThePlanner_data()
    {
        // 1 is the input form and 2 the results form, passed to forms.form().
        QTest::addColumn<int>("form");
        QTest::newRow("input form") << 1;
        QTest::newRow("results form") << 2;
    }
    void bothFormsOfferThePlanner()
    {
        QFETCH(int, form);
        BothForms forms;
        QWidget* shown = forms.form(form);
        shown->show();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        auto* item = shown->findChild<QAction*>("RoutesItem");
        QVERIFY(item);
        // The item is among the form's own actions and the context menu is built from actions, so
        // a right click offers it.
        QVERIFY(shown->actions().contains(item));
        QCOMPARE(shown->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(item->text(), QString::fromUtf8("Планирование маршрутов…"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        QVERIFY(item->isShortcutVisibleInContextMenu());
        // Ctrl+R on the focused widget, or on the form when nothing has focus, must emit
        // RoutesRequested exactly once.
        QSignalSpy requested(shown, SIGNAL(RoutesRequested()));
        QTest::keyClick(
            shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(requested.count(), 1);
    }
};

// The moc output included after it is needed because the test class with Q_OBJECT is defined in
// this .cpp file.
QTEST_MAIN(RoutesFormTest)
#include "routes_form_test.moc"
