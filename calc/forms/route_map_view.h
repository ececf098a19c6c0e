#pragma once
// The town map of the route planner: a top view in the drawing's plane,
// drawn from the same picture content as the viewer (blocks with their
// numbers, roads, the six routes, the depot and the university). The wheel
// zooms about the cursor, a drag pans, a click on a road reports it, and
// hovering highlights the road under the cursor with its number and length.

#include <QGraphicsView>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "route_table.h"
#include "town_scene.h"

class QGraphicsLineItem;
class QGraphicsItemGroup;

class RouteMapView : public QGraphicsView {
    Q_OBJECT
public:
    explicit RouteMapView(QWidget* parent = nullptr);

    // The town to show: blocks, roads and markers; `roadKm` gives each road's
    // length for its tooltip (empty when the town has no scale).
    void SetTown(const TownScene& town, std::vector<double> roadKm);
    // The routes over the town. The selected route is drawn in full colour,
    // the others dimmed; a gap is marked between the two roads it names.
    void SetRoutes(const TownScene& town, const RouteTable& routes, int selected,
        std::optional<std::pair<int32_t, int32_t>> gap);

    // Where a point of the drawing stands in the map's scene.
    static QPointF ScenePoint(float x, float y);

    // The road nearest to a point of the viewport within a few pixels, or -1.
    int RoadAt(QPoint viewportPos) const;
    int HoveredRoad() const { return hovered_; }
    // "Дорога N: L км", or "Дорога N" without a scale.
    QString RoadToolTip(int road) const;

    // Shows the whole town in the viewport.
    void FitTown();

signals:
    void RoadClicked(int road);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Hover(int road, QPoint globalPos);
    // The scale at which the town fills the viewport.
    double FitScale() const;

    std::vector<QLineF> roadLines_;          // by road number, in scene units
    std::vector<QGraphicsLineItem*> roads_;  // by road number
    std::vector<double> roadKm_;
    QGraphicsItemGroup* routeLayer_ = nullptr;
    QRectF townRect_;
    int hovered_ = -1;
    QPoint pressPos_;
    bool pressed_ = false;
};
