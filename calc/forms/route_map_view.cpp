// The route planner's map: the picture content of the viewer, collected by
// part and placed as graphics items; the routes in lanes beside each other.

#include "route_map_view.h"

#include <QApplication>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "route_lanes.h"
#include "route_mileage.h"
#include "scene_content.h"
#include "scene_layout.h"

namespace {

// Scene units per unit of the normalised drawing (which spans -1..1), so
// that a scene unit is about a pixel when the window opens; the widths
// below are in scene units and grow as the map is zoomed in.
constexpr double kSceneScale = 330;
constexpr double kRoadWidth = 1.5;
constexpr double kHoverWidth = 5;
constexpr double kRouteWidth = 3;
constexpr double kSelectedRouteWidth = 3.6;
constexpr double kLaneStep = 4.4;  // between the middles of two lanes
constexpr double kMarkerRadius = 6;
constexpr double kMarkerNameSize = 13;
constexpr double kLabelSizeOfCell = 0.85;
constexpr int kPickPixels = 6;         // how near a road the cursor must be
constexpr double kWheelStep = 1.0015;  // zoom factor per eighth of a degree
constexpr double kLeastZoom = 0.5;     // of the scale that fits the town
constexpr double kMostZoom = 40;

const QColor kBackground(0, 0, 0);
const QColor kHoverColour(0, 220, 255);
const QColor kGapColour(255, 160, 0);

// Depot and university, in the order of the drawing's markers.
const char* const kMarkerNames[] = {"Депо", "Университет"};

QColor ColourOf(float red, float green, float blue)
{
    return QColor::fromRgbF(
        std::clamp(red, 0.0f, 1.0f), std::clamp(green, 0.0f, 1.0f), std::clamp(blue, 0.0f, 1.0f));
}

bool Finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Collects what the picture content draws, part by part, as the SVG map does.
class MapSceneSink final : public SceneSink {
public:
    struct Stroke {
        QColor colour;
        std::vector<QPointF> points;
    };
    struct Label {
        Vec3 origin;
        Vec3 advance;
        Vec3 height;
        QString text;
        QColor colour;
    };
    std::vector<Stroke> blocks;
    std::vector<Stroke> roads;
    std::vector<Stroke> markers;
    std::vector<Label> labels;

    void color(float red, float green, float blue) override
    {
        colour_ = ColourOf(red, green, blue);
    }
    void pointSize(float) override {}
    void lineWidth(float) override {}
    void begin(Primitive) override { current_ = {colour_, {}}; }
    void vertex(float x, float y, float) override
    {
        current_.points.push_back(RouteMapView::ScenePoint(x, y));
    }
    void end() override
    {
        std::vector<Stroke>* list = nullptr;
        switch (part_) {
        case ScenePart::block:
            list = &blocks;
            break;
        case ScenePart::road:
            list = &roads;
            break;
        case ScenePart::marker:
            list = &markers;
            break;
        case ScenePart::route:
            return;  // routes are drawn in lanes
        }
        list->resize(std::max(list->size(), index_ + 1));
        (*list)[index_] = current_;
    }
    void text(
        const Vec3& origin, const Vec3& advance, const Vec3& height, const char* label) override
    {
        labels.push_back({origin, advance, height, QString::fromUtf8(label), colour_});
    }
    void part(ScenePart part, int index) override
    {
        part_ = part;
        index_ = static_cast<std::size_t>(std::max(index, 0));
    }

private:
    ScenePart part_ = ScenePart::block;
    std::size_t index_ = 0;
    QColor colour_ = Qt::white;
    Stroke current_;
};

QPen ScenePen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    double t = lengthSquared > 0 ? QPointF::dotProduct(p - a, ab) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

}  // namespace

RouteMapView::RouteMapView(QWidget* parent)
    : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    setBackgroundBrush(kBackground);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
}

QPointF RouteMapView::ScenePoint(float x, float y)
{
    return {static_cast<double>(x) * kSceneScale, static_cast<double>(y) * kSceneScale};
}

void RouteMapView::SetTown(const TownScene& town, std::vector<double> roadKm)
{
    QGraphicsScene* map = scene();
    map->clear();
    roads_.clear();
    roadLines_.clear();
    routeLayer_ = nullptr;
    hovered_ = -1;
    roadKm_ = std::move(roadKm);

    MapSceneSink sink;
    emitScene(town, RouteTable {}, sink);

    // The box of the town's points (QRectF::united ignores boxes of no size).
    std::optional<QRectF> bounds;
    auto widen = [&bounds](QPointF p) {
        if (!Finite(p))
            return;
        if (!bounds)
            bounds = QRectF(p, p);
        bounds->setLeft(std::min(bounds->left(), p.x()));
        bounds->setRight(std::max(bounds->right(), p.x()));
        bounds->setTop(std::min(bounds->top(), p.y()));
        bounds->setBottom(std::max(bounds->bottom(), p.y()));
    };

    for (const MapSceneSink::Stroke& block : sink.blocks) {
        QPolygonF outline;
        for (const QPointF& p : block.points)
            if (Finite(p)) {
                outline << p;
                widen(p);
            }
        if (outline.size() < 2)
            continue;
        QPen pen(block.colour, 1);
        pen.setCosmetic(true);
        map->addPolygon(outline, pen);
    }

    QFont labelFont(QStringLiteral("DejaVu Sans Mono"));
    for (const MapSceneSink::Label& label : sink.labels) {
        // As on the SVG map: digits of most of a label cell's height, centred
        // on the cells.
        const double size
            = kLabelSizeOfCell * std::fabs(static_cast<double>(label.height.y)) * kSceneScale;
        const double cells = static_cast<double>(label.text.size());
        const QPointF centre
            = ScenePoint(label.origin.x + 0.5f * static_cast<float>(cells) * label.advance.x,
                label.origin.y + 0.5f * label.height.y);
        if (!(size > 0) || !std::isfinite(size) || !Finite(centre))
            continue;
        labelFont.setPixelSize(100);
        auto* text = map->addSimpleText(label.text, labelFont);
        text->setBrush(label.colour);
        text->setScale(size / 100);
        const QRectF box = text->boundingRect();
        text->setPos(centre - QPointF(box.width() / 2, box.height() / 2) * (size / 100));
    }

    roads_.resize(sink.roads.size(), nullptr);
    roadLines_.resize(sink.roads.size());
    for (std::size_t k = 0; k < sink.roads.size(); ++k) {
        const MapSceneSink::Stroke& road = sink.roads[k];
        if (road.points.size() != 2 || !Finite(road.points[0]) || !Finite(road.points[1]))
            continue;
        roadLines_[k] = QLineF(road.points[0], road.points[1]);
        // Brighter than the viewer's road green, which would vanish on a
        // small map; the hover colour replaces it for a while.
        const QColor colour = road.colour.lighter(180);
        auto* item = map->addLine(roadLines_[k], ScenePen(colour, kRoadWidth));
        item->setData(0, colour);
        roads_[k] = item;
        widen(road.points[0]);
        widen(road.points[1]);
    }

    QFont nameFont(QStringLiteral("DejaVu Sans"));
    nameFont.setPixelSize(static_cast<int>(kMarkerNameSize));
    nameFont.setBold(true);
    for (std::size_t m = 0; m < sink.markers.size(); ++m) {
        const MapSceneSink::Stroke& marker = sink.markers[m];
        if (marker.points.empty() || !Finite(marker.points[0]))
            continue;
        const QPointF at = marker.points[0];
        auto* dot = map->addEllipse(QRectF(at - QPointF(kMarkerRadius, kMarkerRadius),
                                        QSizeF(2 * kMarkerRadius, 2 * kMarkerRadius)),
            QPen(Qt::black, 1.5), marker.colour);
        dot->setZValue(3);
        if (m < std::size(kMarkerNames)) {
            auto* name = map->addSimpleText(QString::fromUtf8(kMarkerNames[m]), nameFont);
            name->setBrush(marker.colour);
            name->setPen(QPen(Qt::black, 0.6));
            name->setPos(at + QPointF(kMarkerRadius + 2, -kMarkerRadius - kMarkerNameSize));
            name->setZValue(3);
            // The whole name is in view when the town is fitted.
            const QRectF box = name->sceneBoundingRect();
            widen(box.topLeft());
            widen(box.bottomRight());
        }
        widen(at);
    }

    townRect_ = bounds ? bounds->marginsAdded(QMarginsF(20, 20, 20, 20))
                       : QRectF(-kSceneScale, -kSceneScale, 2 * kSceneScale, 2 * kSceneScale);
    // Room around the town, so that a drag can pan it in every direction.
    const double room = std::max(townRect_.width(), townRect_.height());
    map->setSceneRect(townRect_.marginsAdded(QMarginsF(room, room, room, room)));
    FitTown();
}

void RouteMapView::SetRoutes(const TownScene& town, const RouteTable& routes, int selected,
    std::optional<std::pair<int32_t, int32_t>> gap)
{
    delete routeLayer_;
    routeLayer_ = new QGraphicsItemGroup;
    routeLayer_->setZValue(1);
    scene()->addItem(routeLayer_);

    const std::vector<RoadLanes> lanes = roadLanes(town, routes);
    for (std::size_t k = 0; k < lanes.size() && k < roads_.size(); ++k) {
        if (!roads_[k])
            continue;
        const QLineF line = roadLines_[k];
        const LaneNormal normal = laneNormal(town.segments[k]);
        for (const int route : lanes[k].routes) {
            const RouteStyle& style = routeStyles[static_cast<std::size_t>(route)];
            const double offset = laneOffset(lanes[k], route) * kLaneStep;
            auto* item
                = new QGraphicsLineItem(line.translated(normal.x * offset, normal.y * offset));
            item->setPen(ScenePen(ColourOf(style.red, style.green, style.blue),
                route == selected ? kSelectedRouteWidth : kRouteWidth));
            // The selected route stands out; the others stay readable.
            item->setOpacity(route == selected ? 1.0 : 0.6);
            routeLayer_->addToGroup(item);
        }
    }

    if (gap) {
        // A ring about each of the two roads' middles, joined by a dashed line.
        std::vector<QPointF> middles;
        for (const int32_t road : {gap->first, gap->second})
            if (road >= 0 && static_cast<std::size_t>(road) < roadLines_.size()
                && roads_[static_cast<std::size_t>(road)])
                middles.push_back(roadLines_[static_cast<std::size_t>(road)].center());
        QPen ring(kGapColour, 2);
        for (const QPointF& middle : middles) {
            auto* circle = new QGraphicsEllipseItem(QRectF(middle - QPointF(9, 9), QSizeF(18, 18)));
            circle->setPen(ring);
            routeLayer_->addToGroup(circle);
        }
        if (middles.size() == 2) {
            QPen dashed(kGapColour, 2, Qt::DashLine);
            auto* join = new QGraphicsLineItem(QLineF(middles[0], middles[1]));
            join->setPen(dashed);
            routeLayer_->addToGroup(join);
        }
    }
}

int RouteMapView::RoadAt(QPoint viewportPos) const
{
    int best = -1;
    double bestDistance = kPickPixels + 0.5;
    for (std::size_t k = 0; k < roadLines_.size(); ++k) {
        if (!roads_[k])
            continue;
        const QPointF a = mapFromScene(roadLines_[k].p1());
        const QPointF b = mapFromScene(roadLines_[k].p2());
        const double distance = DistanceToSegment(QPointF(viewportPos), a, b);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(k);
        }
    }
    return best;
}

QString RouteMapView::RoadToolTip(int road) const
{
    QString text = QString::fromUtf8("Дорога %1").arg(road);
    if (road >= 0 && static_cast<std::size_t>(road) < roadKm_.size())
        text += QString::fromUtf8(": %1 км").arg(
            QString::fromStdString(lengthKmText(roadKm_[static_cast<std::size_t>(road)])));
    return text;
}

void RouteMapView::FitTown()
{
    if (!townRect_.isNull())
        fitInView(townRect_, Qt::KeepAspectRatio);
}

double RouteMapView::FitScale() const
{
    const QRectF room = viewport()->rect();
    if (townRect_.isEmpty() || room.isEmpty())
        return 1;
    return std::min(room.width() / townRect_.width(), room.height() / townRect_.height());
}

void RouteMapView::Hover(int road, QPoint globalPos)
{
    if (road != hovered_) {
        if (hovered_ >= 0) {
            QGraphicsLineItem* old = roads_[static_cast<std::size_t>(hovered_)];
            old->setPen(ScenePen(old->data(0).value<QColor>(), kRoadWidth));
            old->setZValue(0);
        }
        hovered_ = road;
        if (road >= 0) {
            QGraphicsLineItem* item = roads_[static_cast<std::size_t>(road)];
            item->setPen(ScenePen(kHoverColour, kHoverWidth));
            item->setZValue(2);
        }
    }
    if (road >= 0) {
        const QString tip = RoadToolTip(road);
        viewport()->setToolTip(tip);
        QToolTip::showText(globalPos, tip, viewport());
    } else {
        viewport()->setToolTip(QString());
        QToolTip::hideText();
    }
}

void RouteMapView::wheelEvent(QWheelEvent* event)
{
    // The point of the town under the cursor stays under it.
    const QPoint cursor = event->position().toPoint();
    const QPointF under = mapToScene(cursor);
    const double fit = FitScale();
    const double now = transform().m11();
    const double wanted = std::clamp(
        now * std::pow(kWheelStep, event->angleDelta().y()), fit * kLeastZoom, fit * kMostZoom);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    scale(wanted / now, wanted / now);
    const QPointF shift = mapFromScene(under) - QPointF(cursor);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(shift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(shift.y()));
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    event->accept();
}

void RouteMapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressPos_ = event->position().toPoint();
        pressed_ = true;
    }
    QGraphicsView::mousePressEvent(event);
}

void RouteMapView::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        Hover(RoadAt(event->position().toPoint()), event->globalPosition().toPoint());
}

void RouteMapView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    viewport()->setCursor(Qt::ArrowCursor);
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    // A press and release in one place is a click; anything longer was a drag.
    if ((event->position().toPoint() - pressPos_).manhattanLength()
        < QApplication::startDragDistance()) {
        const int road = RoadAt(event->position().toPoint());
        if (road >= 0)
            emit RoadClicked(road);
    }
}

void RouteMapView::leaveEvent(QEvent* event)
{
    Hover(-1, QPoint());
    QGraphicsView::leaveEvent(event);
}

void RouteMapView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    FitTown();
}

void RouteMapView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    FitTown();
}
