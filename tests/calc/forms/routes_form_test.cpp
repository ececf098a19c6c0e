// The route planning window driven as a user drives it: roads clicked at
// their midpoints on the map, keys, undo and redo, saving and reading back,
// the viewer's export of the saved file, and the mileage written into the
// input form. Each case works on a scratch copy of the shipped town.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <array>
#include <memory>
#include <optional>

#include "form_test_support.h"
#include "planning_town.h"
#include "route_map_view.h"
#include "route_mileage.h"
#include "routes_form.h"

namespace {

using Roads = std::vector<int32_t>;

// The shipped routes, as data/mars.dat lists them.
const Roads kShippedRoute1 {0, 2, 3, 10, 17, 23, 31, 38, 53, 63};
const Roads kShippedRoute5 {7, 19, 29, 34, 41, 49, 65, 69, 70, 71, 66};

enum Column { LengthColumn = 3, StateColumn = 5 };

QString Shipped(const char* name)
{
    return QStringLiteral(BUSES_DATA_DIR "/") + QString::fromLatin1(name);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The metres of each route as "routemap --export" writes them into len.txt
// of `folder`; none when the viewer fails.
std::optional<std::array<double, routeCountInTable>> ExportedMetres(const QString& folder)
{
    QProcess viewer;
    viewer.setWorkingDirectory(folder);
    viewer.start(QStringLiteral(ROUTEMAP_PATH), {QStringLiteral("--export")});
    if (!viewer.waitForFinished(60000) || viewer.exitCode() != 0)
        return std::nullopt;
    const QStringList lines
        = QString::fromStdString(readText((folder + QStringLiteral("/len.txt")).toStdString()))
              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() != routeCountInTable)
        return std::nullopt;
    std::array<double, routeCountInTable> metres {};
    for (int route = 0; route < routeCountInTable; ++route) {
        // "length of R = M"
        const QString line = lines[route].trimmed();
        if (!line.startsWith(QStringLiteral("length of %1 = ").arg(route)))
            return std::nullopt;
        metres[static_cast<std::size_t>(route)]
            = line.section(QLatin1Char('='), 1).trimmed().toDouble();
    }
    return metres;
}

QString KmText(double km)
{
    return QString::fromStdString(lengthKmText(km));
}

// One step a user takes in the window.
enum class Step { click, backspace, clear, shortest, select };
struct Action {
    Step step;
    int value = -1;  // the road clicked, or the route selected
};

struct ClickRow {
    const char* name;
    int route;
    Roads before;
    std::vector<int> clicks;
    Roads after;
};

const ClickRow kClickRows[] = {
    {"a shipped route's roads one by one from the depot", 5, {},
        {0, 2, 3, 10, 17, 23, 31, 38, 53, 63}, kShippedRoute1},
    {"the last road clicked again comes off", 1, kShippedRoute1, {63},
        Roads(kShippedRoute1.begin(), kShippedRoute1.end() - 1)},
    {"clicked twice it comes off and on again", 1, kShippedRoute1, {63, 63}, kShippedRoute1},
    {"another route's roads go onto the selected one", 0, {}, {7, 19}, {7, 19}},
};

struct UndoRow {
    const char* name;
    std::vector<Action> actions;
};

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

struct CloseRow {
    const char* name;
    QMessageBox::StandardButton answer;
    bool windowCloses;
    bool fileChanges;
};

const CloseRow kCloseRows[] = {
    {"save", QMessageBox::Save, true, true},
    {"discard", QMessageBox::Discard, true, false},
    {"cancel", QMessageBox::Cancel, false, false},
};

struct SaveFailureRow {
    const char* name;
    void (*prepare)(const QString& folder);
    bool saved;
};

const SaveFailureRow kSaveFailureRows[] = {
    {"a route file its owner protected",
        [](const QString& folder) {
            QFile::setPermissions(folder + "/mars.dat", QFile::ReadOwner | QFile::ReadGroup);
        },
        false},
    {"a route file behind a symbolic link",
        [](const QString& folder) {
            QFile::rename(folder + "/mars.dat", folder + "/routes.real");
            QFile::link(QStringLiteral("routes.real"), folder + "/mars.dat");
        },
        true},
};

struct FaultRow {
    const char* name;
    void (*prepare)(const QString& folder);
    const char* expectedLine;  // a text of the faults panel; nullptr: the panel is hidden
    int routesWithRoads;
};

const FaultRow kFaultRows[] = {
    {"both files clean", [](const QString&) {}, nullptr, 6},
    {"no route file", [](const QString& folder) { QFile::remove(folder + "/mars.dat"); },
        "mars.dat", 0},
    {"a letter among the road numbers",
        [](const QString& folder) { WriteFile(folder + "/mars.dat", "3 0 2 x\n", false); },
        "mars.dat, строка 1", 1},
    {"a road the drawing does not have",
        [](const QString& folder) {
            WriteFile(folder + "/mars.dat", "2 0 99\n0\n0\n0\n0\n0\n", false);
        },
        "mars.dat, строка 1", 1},
    {"no drawing", [](const QString& folder) { QFile::remove(folder + "/town.fig"); }, "town.fig",
        6},
};

struct MileageRow {
    const char* name;
    RouteBuses buses;
    const char* busCountAfter;  // the form's bus count field after "В форму"
    bool guardSpeaks;           // the next calculation shows the bus count message
};

const MileageRow kMileageRows[] = {
    {"the form's nine buses as spread", {2, 2, 2, 1, 1, 1}, "9", false},
    {"the nine buses put differently", {4, 0, 0, 1, 1, 3}, "9", false},
    {"one bus more than the form has", {3, 2, 2, 1, 1, 1}, "10", true},
};

}  // namespace

class RoutesFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ModalAnswerer> boxes_;
    std::unique_ptr<TRoutesForm> window_;
    PlanningTown town_;

    QString inFolder(const char* name) const
    {
        return folder_->filePath(QString::fromLatin1(name));
    }

    void open()
    {
        window_ = std::make_unique<TRoutesForm>(folder_->path().toStdString());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        town_ = loadPlanningTown(folder_->path().toStdString());
    }

    // Where the middle of a road stands in the map's viewport.
    QPoint roadMiddle(int road) const
    {
        const RoadSegment& segment = town_.scene.segments[static_cast<std::size_t>(road)];
        const QPointF middle = RouteMapView::ScenePoint(
            (segment.start.x + segment.end.x) / 2, (segment.start.y + segment.end.y) / 2);
        return window_->Map()->mapFromScene(middle);
    }

    void clickRoad(int road)
    {
        QTest::mouseClick(window_->Map()->viewport(), Qt::LeftButton, {}, roadMiddle(road));
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        window_->activateWindow();
        QTest::keyClick(window_.get(), key, modifiers);
    }

    void act(const Action& action)
    {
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
        }
    }

    std::array<Roads, routeCountInTable> routes() const
    {
        std::array<Roads, routeCountInTable> all;
        for (int route = 0; route < routeCountInTable; ++route)
            all[static_cast<std::size_t>(route)] = window_->Route(route);
        return all;
    }

    QString cell(int route, int column) const
    {
        return window_->findChild<QTableWidget*>("RouteGrid")->item(route, column)->text();
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QFile::copy(Shipped("town.fig"), inFolder("town.fig")));
        QVERIFY(QFile::copy(Shipped("mars.dat"), inFolder("mars.dat")));
        QFile::setPermissions(inFolder("mars.dat"), QFile::ReadOwner | QFile::WriteOwner);
        boxes_ = std::make_unique<ModalAnswerer>();
    }

    void cleanup()
    {
        window_.reset();
        boxes_.reset();
        folder_.reset();
    }

    void clicksOnTheMap_data() { AddRows<ClickRow>(kClickRows); }
    void clicksOnTheMap()
    {
        const ClickRow& row = CurrentRow<ClickRow>(kClickRows);
        open();
        window_->SelectRoute(row.route);
        window_->PutRoute(row.route, row.before);
        for (const int road : row.clicks)
            clickRoad(road);
        QCOMPARE(window_->Route(row.route), row.after);
        QCOMPARE(window_->SelectedRoute(), row.route);
    }

    void aClickBesideTheRowsKeepsTheRoute()
    {
        open();
        window_->SelectRoute(2);
        auto* grid = window_->findChild<QTableWidget*>("RouteGrid");
        // The colour cell of route 4, which cannot be selected.
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(4, 0)).center());
        QCOMPARE(window_->SelectedRoute(), 2);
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
        const QPoint from = roadMiddle(41);
        const QPointF sceneBefore = map->mapToScene(from);
        QTest::mousePress(map->viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(map->viewport(), from + QPoint(10 * step, 5 * step));
        QTest::mouseRelease(map->viewport(), Qt::LeftButton, {}, from + QPoint(80, 40));
        QCOMPARE(window_->Route(5), kShippedRoute5);
        // The town moved with the hand: the point first under it is there now.
        const QPointF sceneAfter = map->mapToScene(from + QPoint(80, 40));
        QVERIFY2(QLineF(sceneBefore, sceneAfter).length() < 2.0 / map->transform().m11(),
            "the map did not follow the drag");
        QVERIFY(window_->UndoStack()->isClean());
    }

    void theWheelZoomsAboutTheCursor()
    {
        open();
        RouteMapView* map = window_->Map();
        const QPoint at = roadMiddle(34);
        const QPointF under = map->mapToScene(at);
        const double scaleBefore = map->transform().m11();
        QWheelEvent wheel(at, map->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 240),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map->viewport(), &wheel);
        QVERIFY(map->transform().m11() > scaleBefore * 1.2);
        const QPoint stillThere = map->mapFromScene(under);
        QVERIFY2((stillThere - at).manhattanLength() <= 2, "the point under the cursor moved");
        // Zoomed in, a click still finds the road under the cursor.
        QCOMPARE(map->RoadAt(at), 34);
    }

    void resizingFitsTheTown()
    {
        open();
        RouteMapView* map = window_->Map();
        QWheelEvent wheel(QPointF(10, 10), map->viewport()->mapToGlobal(QPoint(10, 10)), QPoint(),
            QPoint(0, 960), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map->viewport(), &wheel);
        const QSize before = map->viewport()->size();
        window_->resize(900, 640);
        QTRY_VERIFY(map->viewport()->size() != before);
        for (int32_t road = 0; road < town_.scene.segmentCount; ++road)
            QVERIFY2(map->viewport()->rect().contains(roadMiddle(road)), "a road is out of sight");
    }

    void hoverHighlightsARoad()
    {
        open();
        RouteMapView* map = window_->Map();
        QTest::mouseMove(map->viewport(), roadMiddle(17));
        QTRY_COMPARE(map->HoveredRoad(), 17);
        const std::optional<RoadScale> scale = town_.scale;
        QVERIFY(scale.has_value());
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
        std::vector<std::array<Roads, routeCountInTable>> states {routes()};
        for (const Action& action : row.actions) {
            act(action);
            if (routes() != states.back())
                states.push_back(routes());
        }
        QVERIFY2(states.size() > 1, "the steps changed nothing");
        QCOMPARE(window_->UndoStack()->count(), static_cast<int>(states.size()) - 1);
        for (std::size_t k = states.size() - 1; k > 0; --k) {
            key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(routes(), states[k - 1]);
        }
        QVERIFY(window_->UndoStack()->isClean());
        QVERIFY(!window_->isWindowModified());
        for (std::size_t k = 1; k < states.size(); ++k) {
            key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(routes(), states[k]);
        }
        QVERIFY(window_->isWindowModified());
    }

    void aRoundTripKeepsTheShippedFile()
    {
        open();
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FileBytes(inFolder("mars.dat")), FileBytes(Shipped("mars.dat")));
        QVERIFY(boxes_->seen.empty());
    }

    void savedRoutesReadBackWithTheViewersLengths()
    {
        open();
        window_->SelectRoute(5);
        window_->ClearClick();
        for (const int road : kShippedRoute1)
            clickRoad(road);
        window_->SelectRoute(2);
        window_->BackspaceClick();
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(window_->UndoStack()->isClean());
        QVERIFY(boxes_->seen.empty() || boxes_->seen.front().text.contains("mars.dat"));
        const auto saved = routes();

        TRoutesForm again(folder_->path().toStdString());
        for (int route = 0; route < routeCountInTable; ++route)
            QCOMPARE(again.Route(route), saved[static_cast<std::size_t>(route)]);

        const auto metres = ExportedMetres(folder_->path());
        QVERIFY2(metres.has_value(), "routemap --export failed");
        for (int route = 0; route < routeCountInTable; ++route)
            QCOMPARE(cell(route, LengthColumn),
                KmText((*metres)[static_cast<std::size_t>(route)] / 1000));
        // Route 5 is now route 1's way, so it is just as long.
        QCOMPARE(cell(5, LengthColumn), cell(1, LengthColumn));
    }

    void aGapIsShownAndSavedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << static_cast<int>(QMessageBox::Cancel) << false;
        QTest::newRow("save all the same") << static_cast<int>(QMessageBox::Save) << true;
    }
    void aGapIsShownAndSavedOnlyWhenConfirmed()
    {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        // Route 1 jumps from road 2 to road 63, which do not meet.
        QByteArray routes = FileBytes(inFolder("mars.dat"));
        routes.replace("10 0 2 3 10 17 23 31 38 53 63\n", "3 0 2 63\n");
        QVERIFY(WriteFile(inFolder("mars.dat"), routes, false));
        open();
        QCOMPARE(cell(1, StateColumn), QString::fromUtf8("разрыв между дорогами 2 и 63"));
        window_->SelectRoute(0);
        window_->BackspaceClick();
        boxes_->answers = {static_cast<QMessageBox::StandardButton>(answer)};
        QCOMPARE(window_->SaveClick(), saved);
        QCOMPARE(boxes_->seen.size(), std::size_t {1});
        // The question names the place and the fault in Russian.
        QVERIFY2(boxes_->seen.front().text.contains(QString::fromUtf8(
                     "mars.dat, строка 2: маршрут 1: у дорог 2 и 63 нет общего конца (разрыв)")),
            qPrintable(boxes_->seen.front().text));
        QCOMPARE(FileBytes(inFolder("mars.dat")) == routes, !saved);
        QVERIFY(FileBytes(inFolder("mars.dat")).contains("\n3 0 2 63\n"));
        QCOMPARE(window_->UndoStack()->isClean(), saved);
    }

    void aFailedSaveKeepsTheOldFile_data() { AddRows<SaveFailureRow>(kSaveFailureRows); }
    void aFailedSaveKeepsTheOldFile()
    {
        const SaveFailureRow& row = CurrentRow<SaveFailureRow>(kSaveFailureRows);
        row.prepare(folder_->path());
        const QByteArray before = FileBytes(inFolder("mars.dat"));
        open();
        window_->SelectRoute(0);
        window_->ClearClick();
        QCOMPARE(window_->SaveClick(), row.saved);
        QCOMPARE(FileBytes(inFolder("mars.dat")) == before, !row.saved);
        QCOMPARE(window_->UndoStack()->isClean(), row.saved);
        if (row.saved) {
            QVERIFY(QFileInfo(inFolder("mars.dat")).isSymLink());
            QVERIFY(boxes_->seen.empty());
        } else {
            QCOMPARE(boxes_->seen.size(), std::size_t {1});
            QVERIFY(
                boxes_->seen.front().text.startsWith(QString::fromUtf8("Маршруты не сохранены: ")));
        }
    }

    void closingAsksAboutUnsavedRoutes_data() { AddRows<CloseRow>(kCloseRows); }
    void closingAsksAboutUnsavedRoutes()
    {
        const CloseRow& row = CurrentRow<CloseRow>(kCloseRows);
        open();
        window_->SelectRoute(4);
        window_->BackspaceClick();
        QVERIFY(window_->isWindowModified());
        boxes_->answers = {row.answer};
        QCOMPARE(window_->close(), row.windowCloses);
        QCOMPARE(boxes_->seen.size(), std::size_t {1});
        QCOMPARE(
            FileBytes(inFolder("mars.dat")) != FileBytes(Shipped("mars.dat")), row.fileChanges);
        QCOMPARE(window_->isVisible(), !row.windowCloses);
    }

    void closingUnchangedAsksNothing()
    {
        open();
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
        QCOMPARE(faults->isVisible(), row.expectedLine != nullptr);
        if (row.expectedLine)
            QVERIFY2(faults->toPlainText().contains(QString::fromUtf8(row.expectedLine)),
                qPrintable(faults->toPlainText()));
        int withRoads = 0;
        for (int route = 0; route < routeCountInTable; ++route)
            withRoads += window_->Route(route).empty() ? 0 : 1;
        QCOMPARE(withRoads, row.routesWithRoads);
    }

    void theMileageGoesIntoTheForm_data() { AddRows<MileageRow>(kMileageRows); }
    void theMileageGoesIntoTheForm()
    {
        const MileageRow& row = CurrentRow<MileageRow>(kMileageRows);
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
        double km = 0;
        for (int route = 0; route < routeCountInTable; ++route)
            km += row.buses[static_cast<std::size_t>(route)]
                * (*metres)[static_cast<std::size_t>(route)] / 1000;
        window_->findChild<QAction*>("ToFormAction")->trigger();
        auto* mileage = forms.form1->findChild<QLineEdit*>("Edit3");
        QCOMPARE(mileage->text(), QString::fromStdString(mileageFieldText(km)));
        QCOMPARE(forms.form1->findChild<QLineEdit*>("Edit12")->text(),
            QString::fromUtf8(row.busCountAfter));
        QVERIFY(
            window_->findChild<QLabel*>("MileageLabel")->text().endsWith(QString::fromUtf8(" км")));

        forms.boxes->seen.clear();
        forms.form1->findChild<QPushButton*>("Button1")->click();
        QCOMPARE(!forms.boxes->seen.empty(), row.guardSpeaks);
        QCOMPARE(forms.form2->isVisible(), !row.guardSpeaks);
    }

    void bothFormsOfferThePlanner_data()
    {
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
        QVERIFY(shown->actions().contains(item));
        QCOMPARE(shown->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(item->text(), QString::fromUtf8("Планирование маршрутов…"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        QVERIFY(item->isShortcutVisibleInContextMenu());
        QSignalSpy requested(shown, SIGNAL(RoutesRequested()));
        QTest::keyClick(
            shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(requested.count(), 1);
    }
};

QTEST_MAIN(RoutesFormTest)
#include "routes_form_test.moc"
