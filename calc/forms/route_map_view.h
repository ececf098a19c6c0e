#pragma once
// The town map of the route planner: a top view in the drawing's plane,
// drawn from the same picture content as the viewer (blocks with their
// numbers, roads, the six routes, the depot and the university). The wheel
// zooms about the cursor, a drag pans, a click on a road reports it, and
// hovering highlights the road under the cursor with its number and length.
//
// Several routes share a colour family, so colour alone does not tell them
// apart: every lane carries its route's number on small badges, the selected
// route lies on top, wider and outlined, and a legend in a corner names each
// colour with its route and length. A town that cannot be read leaves the map
// empty but for one line that says why.

#include <QColor>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "planning_town.h"
#include "route_table.h"
#include "town_scene.h"

class QGraphicsItem;
class QGraphicsLineItem;
class QLabel;
class QPainter;
class QRect;

// The length shown for a route that cannot be driven: it is no bus's day.
inline constexpr char kNoRouteLength[] = "—";

// A route's colour in the planner: its lines, badge, legend and table.
QColor RouteColour(int route);

// A route's colour swatch, as the legend and the routes table show it: a
// grey border keeps a white or pale swatch visible on a white or pale ground.
inline constexpr int kSwatchWidth = 18;
inline constexpr int kSwatchHeight = 10;
void PaintRouteSwatch(QPainter& painter, const QRect& within, const QColor& colour);

// The legend in a corner of the map: a bordered swatch of each route's
// colour, its number and its length as the route table shows it. A widget
// over the map, so it keeps its place and size while the town is zoomed
// and panned.
class RouteMapLegend : public QWidget {
    Q_OBJECT
public:
    struct Row {
        int route;
        QColor colour;
        QString km;  // "8,50 км"; empty when the town has no scale
    };

    explicit RouteMapLegend(QWidget* parent = nullptr);
    void SetRows(std::vector<Row> rows, int selected);
    const std::vector<Row>& Rows() const { return rows_; }
    int Selected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QString KmText(const Row& row);
    QFontMetrics Metrics() const;
    int NumberWidth() const;

    std::vector<Row> rows_;
    int selected_ = -1;
};

class RouteMapView : public QGraphicsView {
    Q_OBJECT
public:
    // What a route's graphics item draws; each such item holds its route's
    // number as data(kRouteData) and its part as data(kPartData).
    enum class RoutePart { outline, lane, badge };
    static constexpr int kRouteData = 1;
    static constexpr int kPartData = 2;

    explicit RouteMapView(QWidget* parent = nullptr);

    // The town to show: blocks, roads and markers; `roadKm` gives each road's
    // length for its tooltip (empty when the town has no scale).
    void SetTown(const TownScene& town, std::vector<double> roadKm);
    // The routes over the town, each in its lane, numbered; the selected one
    // on top. A gap is marked between the two roads it names.
    void SetRoutes(const TownScene& town, const RouteTable& routes, int selected,
        std::optional<std::pair<int32_t, int32_t>> gap);
    // In place of a town that cannot be shown: an empty map with `why` in
    // its middle; no road answers the mouse and no route is drawn.
    void ShowNoTown(const QString& why);
    bool HasTown() const { return hasTown_; }

    // Where a point of the drawing stands in the map's scene.
    static QPointF ScenePoint(float x, float y);

    // The road nearest to a point of the viewport within a few pixels, or -1.
    int RoadAt(QPoint viewportPos) const;
    int HoveredRoad() const { return hovered_; }
    // "Дорога N: L км", or "Дорога N" without a scale.
    QString RoadToolTip(int road) const;

    // Shows the whole town in the viewport, beside the legend.
    void FitTown();

    RouteMapLegend* Legend() const { return legend_; }

signals:
    void RoadClicked(int road);

protected:
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Hover(int road, QPoint globalPos);
    void ClearTown();
    void PlaceOverlays();
    // The part of the viewport the town is fitted into: all of it but the
    // legend's corner, cut off along the side that leaves the town larger.
    QRectF TownRoom() const;
    // The scale at which the town fills its room.
    double FitScale() const;
    QGraphicsItem* AddRouteItem(QGraphicsItem* item, int route, RoutePart part);

    std::vector<QLineF> roadLines_;          // by road number, in scene units
    std::vector<QGraphicsLineItem*> roads_;  // by road number
    std::vector<double> roadKm_;
    std::vector<QGraphicsItem*> routeItems_;  // lanes, badges and gap marks
    QRectF townRect_;
    int hovered_ = -1;
    QPoint pressPos_;
    bool pressed_ = false;
    bool hasTown_ = false;
    RouteMapLegend* legend_;
    QLabel* notice_;
};

// Why the map cannot show the town of `town`: the Russian line of the
// drawing's first fault when the drawing cannot be opened or read whole (the
// viewer would not show it either); none when the town can be shown.
std::optional<QString> NoTownLine(const PlanningTown& town);
