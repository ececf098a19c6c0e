// The route planner's map as a planner reads it: every route told apart by
// the number on its lanes, the selected route on top, the legend in a
// corner, a road's tooltip that stays while the mouse rests on the road, and
// an empty map with one line when the town cannot be read. Each case works
// on a scratch copy of the shipped town.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUndoStack>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "form_test_support.h"
#include "planning_town.h"
#include "route_lanes.h"
#include "route_map_view.h"
#include "routes_form.h"

namespace {

using Part = RouteMapView::RoutePart;

enum Column { ColourColumn = 0, LengthColumn = 3, StateColumn = 5 };

// The toolbar's actions that work on the town.
const char* const kTownActions[] = {"ShortestAction", "BackspaceAction", "ClearAction",
    "SaveAction", "ShowIn3DAction", "ToFormAction"};

// Longer than the rest after which the application asks the map for a
// tooltip (0.7 s) and the fade of a tooltip being hidden (0.3 s) together.
constexpr int kRestMs = 2000;

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first `lines` lines of the shipped drawing.
QByteArray ShippedLines(int lines)
{
    const QList<QByteArray> all = FileBytes(Shipped("town.fig")).split('\n');
    return all.mid(0, lines).join('\n') + '\n';
}

// How a reader sees a colour: as it is, or without red or without green
// cones (Machado, Oliveira and Fernandes 2009, full severity, on linear RGB).
struct VisionRow {
    const char* name;
    std::array<std::array<double, 3>, 3> matrix;
};

const VisionRow kVisionRows[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
        {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
            {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
        {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
            {-0.011820, 0.042940, 0.968881}}}},
};

// Two colours a glance tells apart differ by this much in CIELAB (CIE76);
// the viewer's reds differ by under 10 to every reader.
constexpr double kGlanceDeltaE = 15;

// A colour as a reader of `vision` sees it, in CIELAB under D65.
std::array<double, 3> SeenLab(const QColor& colour, const VisionRow& vision)
{
    const auto linear
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const std::array<double, 3> rgb {
        linear(colour.redF()), linear(colour.greenF()), linear(colour.blueF())};
    std::array<double, 3> seen {};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            seen[i] += vision.matrix[i][j] * rgb[j];
    for (double& c : seen)
        c = std::clamp(c, 0.0, 1.0);
    const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

struct NoTownRow {
    const char* name;
    void (*prepare)(const QString& folder);
    const char* line;  // the map's line, or how it starts when `whole` is false
    bool whole;
};

const NoTownRow kNoTownRows[] = {
    {"no town.fig", [](const QString& folder) { QFile::remove(folder + "/town.fig"); },
        "town.fig: файл не найден", true},
    {"a folder named town.fig, which the viewer cannot open either",
        [](const QString& folder) {
            QFile::remove(folder + "/town.fig");
            QDir(folder).mkdir(QStringLiteral("town.fig"));
        },
        "town.fig: файл не найден", true},
    {"words instead of a drawing",
        [](const QString& folder) {
            WriteFile(folder + "/town.fig", "hello world\nthis is not a drawing\n", false);
        },
        "town.fig, строка 1: строка 1 заголовка — «hello world»; здесь XFig 3.2 пишет строку "
        "версии формата",
        true},
    {"a drawing that breaks off among the roads",
        [](const QString& folder) { WriteFile(folder + "/town.fig", ShippedLines(150), false); },
        "town.fig, строка 150: чертёж кончается внутри объекта", false},
};

struct TownRow {
    const char* name;
    void (*prepare)(const QString& folder);
};

// Faults that leave the drawing readable: the town is drawn.
const TownRow kTownRows[] = {
    {"both files clean", [](const QString&) {}},
    {"no route file", [](const QString& folder) { QFile::remove(folder + "/mars.dat"); }},
    {"a route naming a road the drawing lacks",
        [](const QString& folder) {
            WriteFile(folder + "/mars.dat", "2 0 99\n0\n0\n0\n0\n0\n", false);
        }},
    {"a drawing with a byte-order mark, which the viewer reads",
        [](const QString& folder) {
            WriteFile(folder + "/town.fig", "\xEF\xBB\xBF" + FileBytes(Shipped("town.fig")), false);
        }},
};

struct RoutesRow {
    const char* name;
    const char* routes;  // mars.dat; nullptr for the shipped one
};

const RoutesRow kRoutesRows[] = {
    {"the shipped routes", nullptr},
    {"routes 1 and 4 empty, 0 and 2 on the same roads",
        "10 0 2 3 10 17 23 31 38 53 63\n0\n10 0 2 3 10 17 23 31 38 53 63\n"
        "10 0 2 3 10 17 23 31 38 53 63\n0\n11 7 19 29 34 41 49 65 69 70 71 66\n"},
};

struct SelectedRow {
    const char* name;
    int route;
};

const SelectedRow kSelectedRows[] = {
    {"a red among the reds", 1},
    {"the white route", 3},
    {"a pale pink route", 5},
};

}  // namespace

class RouteMapViewTest : public QObject {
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

    RouteMapView* map() const { return window_->Map(); }

    QPoint roadMiddle(int road) const
    {
        const RoadSegment& segment = town_.scene.segments[static_cast<std::size_t>(road)];
        return map()->mapFromScene(RouteMapView::ScenePoint(
            (segment.start.x + segment.end.x) / 2, (segment.start.y + segment.end.y) / 2));
    }

    // The road whose line passes nearest to a point of the scene.
    int nearestRoad(QPointF at) const
    {
        int best = -1;
        double bestDistance = 0;
        for (int32_t road = 0; road < town_.scene.segmentCount; ++road) {
            const RoadSegment& segment = town_.scene.segments[static_cast<std::size_t>(road)];
            const QLineF line(RouteMapView::ScenePoint(segment.start.x, segment.start.y),
                RouteMapView::ScenePoint(segment.end.x, segment.end.y));
            const QPointF along = line.p2() - line.p1();
            const double lengthSquared = QPointF::dotProduct(along, along);
            const double t = lengthSquared > 0
                ? std::clamp(QPointF::dotProduct(at - line.p1(), along) / lengthSquared, 0.0, 1.0)
                : 0.0;
            const double distance = QLineF(at, line.pointAt(t)).length();
            if (best < 0 || distance < bestDistance) {
                best = road;
                bestDistance = distance;
            }
        }
        return best;
    }

    // The map's items that draw `part` of a route, by route.
    std::map<int, std::vector<QGraphicsItem*>> routeItems(Part part) const
    {
        std::map<int, std::vector<QGraphicsItem*>> byRoute;
        for (QGraphicsItem* item : map()->scene()->items())
            if (item->data(RouteMapView::kPartData).isValid()
                && item->data(RouteMapView::kPartData).toInt() == static_cast<int>(part))
                byRoute[item->data(RouteMapView::kRouteData).toInt()].push_back(item);
        return byRoute;
    }

    // What a badge says: the text of its one child.
    static QString badgeText(const QGraphicsItem* badge)
    {
        const auto* text = badge->childItems().isEmpty()
            ? nullptr
            : qgraphicsitem_cast<const QGraphicsSimpleTextItem*>(badge->childItems().first());
        return text ? text->text() : QString();
    }

    // Where a badge stands in the viewport, in pixels.
    QRectF badgeOnScreen(const QGraphicsItem* badge) const
    {
        return badge->deviceTransform(map()->viewportTransform()).mapRect(badge->boundingRect());
    }

    QAction* action(const char* name) const
    {
        return window_->findChild<QAction*>(QString::fromLatin1(name));
    }

private slots:
    void init()
    {
        folder_ = ShippedTownCopy();
        QVERIFY(folder_);
        boxes_ = std::make_unique<ModalAnswerer>();
    }

    void cleanup()
    {
        window_.reset();
        boxes_.reset();
        folder_.reset();
    }

    // Every two routes are told apart at a glance, by a reader with red–green
    // colour blindness too, and each stands out from the black map.
    void theRoutesColoursStayApart_data() { AddRows<VisionRow>(kVisionRows); }
    void theRoutesColoursStayApart()
    {
        const VisionRow& vision = CurrentRow<VisionRow>(kVisionRows);
        for (int a = 0; a < routeCountInTable; ++a) {
            const std::array<double, 3> first = SeenLab(RouteColour(a), vision);
            QVERIFY2(first[0] >= kGlanceDeltaE, qPrintable(QString::number(a)));
            for (int b = a + 1; b < routeCountInTable; ++b) {
                const std::array<double, 3> second = SeenLab(RouteColour(b), vision);
                const double deltaE
                    = std::hypot(first[0] - second[0], first[1] - second[1], first[2] - second[2]);
                QVERIFY2(deltaE >= kGlanceDeltaE,
                    qPrintable(QStringLiteral("routes %1 and %2: %3").arg(a).arg(b).arg(deltaE)));
            }
        }
    }

    void aTownThatCannotBeReadLeavesOneLine_data() { AddRows<NoTownRow>(kNoTownRows); }
    void aTownThatCannotBeReadLeavesOneLine()
    {
        const NoTownRow& row = CurrentRow<NoTownRow>(kNoTownRows);
        row.prepare(folder_->path());
        BothForms forms;
        open();
        // The input form turns "В форму" on for a window that has a town.
        window_->AttachInputForm(forms.form1.get());

        auto* notice = map()->findChild<QLabel*>(QStringLiteral("MapNotice"));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        const QString expected = QString::fromUtf8(row.line);
        QVERIFY2(row.whole ? notice->text() == expected : notice->text().startsWith(expected),
            qPrintable(notice->text()));
        QVERIFY(!notice->text().contains(QLatin1Char('\n')));
        // Lettered so that it shows on the map's background.
        QVERIFY(
            notice->palette().color(notice->foregroundRole()) != map()->backgroundBrush().color());
        QVERIFY(map()->viewport()->rect().contains(
            map()->viewport()->mapFrom(map(), notice->geometry().center())));

        // Nothing of a town: no block, road, marker, route or legend.
        QVERIFY(map()->scene()->items().isEmpty());
        QVERIFY(!map()->Legend()->isVisible());
        QVERIFY(!map()->HasTown());
        for (const char* name : kTownActions)
            QVERIFY2(!action(name)->isEnabled(), name);
        // Nor states or a sum of routes over roads that no drawing holds.
        auto* grid = window_->findChild<QTableWidget*>(QStringLiteral("RouteGrid"));
        for (int route = 0; route < routeCountInTable; ++route)
            QCOMPARE(grid->item(route, StateColumn)->text(), QString());
        QVERIFY(!window_->findChild<QLabel*>(QStringLiteral("MileageLabel"))->isVisible());
        QVERIFY(!window_->findChild<QLabel*>(QStringLiteral("StateLabel"))->isVisible());

        // Clicks on the map and the keys change no route.
        const std::vector<int32_t> before = window_->Route(0);
        const QRect area = map()->viewport()->rect();
        for (const QPoint at :
            {area.center(), area.topLeft() + QPoint(40, 40), area.bottomRight() - QPoint(40, 40)})
            QTest::mouseClick(map()->viewport(), Qt::LeftButton, {}, at);
        window_->activateWindow();
        QTest::keyClick(window_.get(), Qt::Key_Backspace);
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(window_->Route(0), before);
        QCOMPARE(window_->UndoStack()->count(), 0);
        QCOMPARE(FileBytes(inFolder("mars.dat")), FileBytes(Shipped("mars.dat")));
        QVERIFY(boxes_->seen.empty());
        QVERIFY(forms.boxes->seen.empty());
    }

    void aReadableDrawingIsDrawn_data() { AddRows<TownRow>(kTownRows); }
    void aReadableDrawingIsDrawn()
    {
        const TownRow& row = CurrentRow<TownRow>(kTownRows);
        row.prepare(folder_->path());
        open();
        QVERIFY(map()->HasTown());
        QVERIFY(!map()->findChild<QLabel*>(QStringLiteral("MapNotice"))->isVisible());
        QVERIFY(map()->Legend()->isVisible());
        for (const char* name : {"ShortestAction", "ClearAction", "SaveAction", "ShowIn3DAction"})
            QVERIFY2(action(name)->isEnabled(), name);
        QCOMPARE(map()->RoadAt(roadMiddle(17)), 17);
    }

    void everyRouteWithRoadsIsNumbered_data() { AddRows<RoutesRow>(kRoutesRows); }
    void everyRouteWithRoadsIsNumbered()
    {
        const RoutesRow& row = CurrentRow<RoutesRow>(kRoutesRows);
        if (row.routes)
            QVERIFY(WriteFile(inFolder("mars.dat"), row.routes, false));
        open();
        const auto badges = routeItems(Part::badge);
        const auto lanes = routeItems(Part::lane);
        for (int route = 0; route < routeCountInTable; ++route) {
            const bool hasRoads = !window_->Route(route).empty();
            QCOMPARE(lanes.count(route) > 0, hasRoads);
            QCOMPARE(badges.count(route) > 0, hasRoads);
            if (!hasRoads)
                continue;
            for (const QGraphicsItem* badge : badges.at(route))
                QCOMPARE(badgeText(badge), QString::number(route));
        }

        // A lane is never far from its number: on every road of a stretch
        // that one set of routes shares, each of them is numbered.
        const std::vector<RoadLanes> onRoads = roadLanes(town_.scene, town_.routes);
        for (int route = 0; route < routeCountInTable; ++route) {
            if (!badges.count(route))
                continue;
            std::set<std::vector<int>> numberedSets;
            for (const QGraphicsItem* badge : badges.at(route))
                numberedSets.insert(
                    onRoads[static_cast<std::size_t>(nearestRoad(badge->scenePos()))].routes);
            for (const int32_t road : window_->Route(route))
                QVERIFY2(numberedSets.count(onRoads[static_cast<std::size_t>(road)].routes),
                    qPrintable(QStringLiteral("route %1 on road %2").arg(route).arg(road)));
        }

        // Side by side, the numbers do not cover each other.
        std::vector<const QGraphicsItem*> all;
        for (const auto& [route, items] : badges)
            all.insert(all.end(), items.begin(), items.end());
        for (std::size_t a = 0; a < all.size(); ++a)
            for (std::size_t b = a + 1; b < all.size(); ++b)
                QVERIFY2(!badgeOnScreen(all[a]).intersects(badgeOnScreen(all[b])),
                    qPrintable(QStringLiteral("badges of routes %1 and %2 overlap")
                                   .arg(badgeText(all[a]), badgeText(all[b]))));
    }

    void theSelectedRouteLiesOnTop_data() { AddRows<SelectedRow>(kSelectedRows); }
    void theSelectedRouteLiesOnTop()
    {
        const SelectedRow& row = CurrentRow<SelectedRow>(kSelectedRows);
        open();
        window_->SelectRoute(row.route);
        const auto lanes = routeItems(Part::lane);
        const auto badges = routeItems(Part::badge);
        const auto outlines = routeItems(Part::outline);
        QCOMPARE(outlines.size(), std::size_t {1});
        QCOMPARE(outlines.begin()->first, row.route);

        auto width = [](const QGraphicsItem* item) {
            return qgraphicsitem_cast<const QGraphicsLineItem*>(item)->pen().widthF();
        };
        const QGraphicsItem* chosen = lanes.at(row.route).front();
        const QGraphicsItem* outline = outlines.at(row.route).front();
        for (const auto& [route, items] : lanes) {
            if (route == row.route)
                continue;
            for (const QGraphicsItem* other : items) {
                QVERIFY(chosen->zValue() > other->zValue());
                QVERIFY(width(chosen) > width(other));
                QVERIFY(outline->zValue() > other->zValue());
            }
        }
        for (const auto& [route, items] : badges)
            for (const QGraphicsItem* other : items)
                if (route != row.route)
                    QVERIFY(badges.at(row.route).front()->zValue() > other->zValue());

        // The outline edges the colour in something darker on both sides.
        const auto* colour = qgraphicsitem_cast<const QGraphicsLineItem*>(chosen);
        const auto* edge = qgraphicsitem_cast<const QGraphicsLineItem*>(outline);
        QVERIFY(edge->pen().widthF() > colour->pen().widthF());
        QVERIFY(edge->pen().color().lightnessF() < colour->pen().color().lightnessF());

        // The outline lies under the colour, not over it.
        for (QGraphicsItem* top : map()->scene()->items(colour->line().center())) {
            const QVariant part = top->data(RouteMapView::kPartData);
            if (!part.isValid() || part.toInt() == static_cast<int>(Part::badge))
                continue;
            QCOMPARE(top->data(RouteMapView::kRouteData).toInt(), row.route);
            QCOMPARE(part.toInt(), static_cast<int>(Part::lane));
            break;
        }
    }

    void theLegendNamesEveryRoute_data() { AddRows<RoutesRow>(kRoutesRows); }
    void theLegendNamesEveryRoute()
    {
        const RoutesRow& row = CurrentRow<RoutesRow>(kRoutesRows);
        if (row.routes)
            QVERIFY(WriteFile(inFolder("mars.dat"), row.routes, false));
        open();
        window_->SelectRoute(4);
        RouteMapLegend* legend = map()->Legend();
        QVERIFY(legend->isVisible());
        auto* grid = window_->findChild<QTableWidget*>(QStringLiteral("RouteGrid"));
        QCOMPARE(legend->Rows().size(), std::size_t {routeCountInTable});
        for (int route = 0; route < routeCountInTable; ++route) {
            const RouteMapLegend::Row& line = legend->Rows()[static_cast<std::size_t>(route)];
            QCOMPARE(line.route, route);
            QCOMPARE(line.km, grid->item(route, LengthColumn)->text());
            QVERIFY(!line.km.isEmpty());
            QCOMPARE(line.colour, grid->item(route, ColourColumn)->background().color());
        }
        QCOMPARE(legend->Selected(), 4);

        // Fitted, the town stands clear of the legend.
        const QRect corner(
            map()->viewport()->mapFrom(map(), legend->geometry().topLeft()), legend->size());
        QVERIFY(map()->viewport()->rect().contains(corner));
        for (int32_t road = 0; road < town_.scene.segmentCount; ++road) {
            QVERIFY2(!corner.contains(roadMiddle(road)), "the legend covers a road");
            QVERIFY(map()->viewport()->rect().contains(roadMiddle(road)));
        }

        // Zoomed and panned, it keeps its corner.
        const QRect placed = legend->geometry();
        QWheelEvent wheel(QPointF(200, 200), map()->viewport()->mapToGlobal(QPoint(200, 200)),
            QPoint(), QPoint(0, 480), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map()->viewport(), &wheel);
        QTest::mousePress(map()->viewport(), Qt::LeftButton, {}, QPoint(300, 300));
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(map()->viewport(), QPoint(300 - 15 * step, 300 - 10 * step));
        QTest::mouseRelease(map()->viewport(), Qt::LeftButton, {}, QPoint(210, 240));
        QCOMPARE(legend->geometry(), placed);
        QVERIFY(legend->isVisible());
    }

    void anEditKeepsTheZoomAndPlace()
    {
        open();
        window_->SelectRoute(5);
        const QPoint at = roadMiddle(34);
        QWheelEvent wheel(at, map()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 480),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map()->viewport(), &wheel);
        const QTransform zoomed = map()->transform();
        const QPointF under = map()->mapToScene(at);
        const int legendWidth = map()->Legend()->width();
        // The longest route goes: the legend's longest length changes.
        window_->ClearClick();
        QVERIFY(map()->Legend()->width() != legendWidth);
        QCOMPARE(map()->transform(), zoomed);
        QCOMPARE(map()->mapToScene(at), under);
    }

    void aRoadsTooltipStaysWhileTheMouseRests()
    {
        open();
        const QString tip = map()->RoadToolTip(17);
        QTest::mouseMove(map()->viewport(), roadMiddle(17));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
        // The mouse rests; the application's own tooltip request comes.
        QTest::qWait(kRestMs);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
        QCOMPARE(map()->HoveredRoad(), 17);
        // Off the roads it goes.
        QTest::mouseMove(map()->viewport(), QPoint(1, 1));
        QTRY_VERIFY(!QToolTip::isVisible());
    }
};

QTEST_MAIN(RouteMapViewTest)
#include "route_map_view_test.moc"
