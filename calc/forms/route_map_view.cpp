// The route planner's map: the picture content of the viewer, collected by
// part and placed as graphics items; the routes in lanes beside each other,
// numbered, under a legend.

#include "route_map_view.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

#include "fault_texts.h"
#include "route_lanes.h"
#include "route_mileage.h"
#include "route_state.h"
#include "scene_content.h"
#include "scene_layout.h"

namespace {

// Scene units per unit of the normalised drawing (which spans -1..1), so
// that a scene unit is about a pixel when the window opens; the widths
// below are in scene units and grow as the map is zoomed in.
constexpr double kSceneScale = 330;
constexpr double kRoadWidth = 1.5;
constexpr double kHoverWidth = 5;
constexpr double kRouteWidth = 2.6;
constexpr double kSelectedRouteWidth = 6.5;
// The other routes are dimmed, so that even a pale selected route stands out.
constexpr double kOtherRouteOpacity = 0.7;
// The dark edge about the selected route, on each side of its colour.
constexpr double kSelectedOutlineEdge = 1.5;
constexpr double kLaneStep = 5.5;  // between the middles of two lanes
constexpr double kMarkerRadius = 6;
constexpr double kMarkerNameSize = 13;
constexpr double kLabelSizeOfCell = 0.85;
constexpr int kPickPixels = 6;         // how near a road the cursor must be
constexpr double kWheelStep = 1.0015;  // zoom factor per eighth of a degree
constexpr double kLeastZoom = 0.5;     // of the scale that fits the town
constexpr double kMostZoom = 40;

// The route badges keep their size in pixels at every zoom.
constexpr int kBadgeFontPixels = 10;
constexpr int kSelectedBadgeFontPixels = 12;
constexpr double kBadgePadding = 3;  // between the digits and the badge's edge
constexpr double kBadgeCorner = 4;
constexpr double kBadgeEdge = 1;
constexpr double kSelectedBadgeEdge = 1.5;
// How far apart, in scene units, one lane's numbers stand along a stretch it
// shares with the same routes: about three sides of a block of the shipped
// town.
constexpr double kBadgeInterval = 300;
// Badges stand clear of the crossings, in the middle part of a road.
constexpr double kBadgeRoadEnd = 0.12;
// Badges darker than this lightness carry white digits, the others black.
constexpr double kDarkBadge = 0.6;

// Stacking order, bottom first: town, lanes, the selected route, the road
// under the cursor, the numbers, the gap marks and the two places.
constexpr double kLaneZ = 1;
constexpr double kSelectedLaneZ = 2;
constexpr double kHoverZ = 3;
constexpr double kBadgeZ = 4;
constexpr double kSelectedBadgeZ = 5;
constexpr double kGapZ = 6;
constexpr double kMarkerZ = 7;

// A tooltip stays while the mouse rests on its road; leaving the road hides it.
constexpr int kTipShownMs = std::numeric_limits<int>::max();

// The legend and the line of a map without a town, in pixels.
constexpr int kOverlayMargin = 8;
constexpr int kLegendPadding = 6;
constexpr int kLegendGap = 6;
constexpr int kLegendCorner = 4;
constexpr int kNoticePixels = 15;

const QColor kBackground(0, 0, 0);
const QColor kHoverColour(0, 220, 255);
const QColor kGapColour(255, 160, 0);
const QColor kOutlineColour(20, 20, 20);
const QColor kLegendBackground(0, 0, 0, 210);
const QColor kLegendBorder(150, 150, 150);
const QColor kLegendSelected(255, 255, 255, 45);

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

// A rounded badge with the route's number, filled with its colour, edged in
// black and lettered in black or white, whichever stands out on the colour:
// the number reads on every road and background.
QGraphicsItem* RouteBadge(int route, bool selected)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(selected ? kSelectedBadgeFontPixels : kBadgeFontPixels);
    font.setBold(true);
    const QColor colour = RouteColour(route);
    auto* digits = new QGraphicsSimpleTextItem(QString::number(route));
    digits->setFont(font);
    digits->setBrush(colour.lightnessF() < kDarkBadge ? Qt::white : Qt::black);
    const QRectF text = digits->boundingRect();
    const double height = text.height() + kBadgePadding;
    const double width = std::max(text.width() + 2 * kBadgePadding, height);
    QPainterPath shape;
    shape.addRoundedRect(
        QRectF(-width / 2, -height / 2, width, height), kBadgeCorner, kBadgeCorner);
    auto* badge = new QGraphicsPathItem(shape);
    badge->setBrush(colour);
    badge->setPen(QPen(kOutlineColour, selected ? kSelectedBadgeEdge : kBadgeEdge));
    badge->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    digits->setParentItem(badge);
    digits->setPos(-text.width() / 2, -text.height() / 2);
    return badge;
}

// A route's length as the route table shows it.
QString LengthText(const TownScene& town, const std::vector<int32_t>& route)
{
    const RouteState state = routeState(town, route);
    if (!state.fine())
        return QString::fromUtf8(kNoRouteLength);
    return state.lengthKm ? QString::fromStdString(lengthKmText(*state.lengthKm)) : QString();
}

// The Okabe–Ito colours but black (the map's ground) and orange (too near
// the gap's mark): six hues that stay apart to a reader without red or
// green cones, each clear of the black ground. The 3-D viewer keeps its own.
const std::array<QColor, routeCountInTable> kRouteColours {{
    {213, 94, 0},     // vermillion
    {86, 180, 233},   // sky blue
    {0, 158, 115},    // bluish green
    {240, 228, 66},   // yellow
    {204, 121, 167},  // reddish purple
    {0, 114, 178},    // blue
}};

}  // namespace

QColor RouteColour(int route)
{
    return kRouteColours[static_cast<std::size_t>(route)];
}

void PaintRouteSwatch(QPainter& painter, const QRect& within, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(kLegendBorder, 1));
    painter.setBrush(colour);
    // Centred, and half a pixel in so that the border lies on whole pixels.
    const QPointF corner(within.left() + (within.width() - kSwatchWidth - 1) / 2 + 0.5,
        within.top() + (within.height() - kSwatchHeight - 1) / 2 + 0.5);
    painter.drawRect(QRectF(corner, QSizeF(kSwatchWidth, kSwatchHeight)));
    painter.restore();
}

RouteMapLegend::RouteMapLegend(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RouteMapLegend::SetRows(std::vector<Row> rows, int selected)
{
    rows_ = std::move(rows);
    selected_ = selected;
    resize(sizeHint());
    update();
}

QString RouteMapLegend::KmText(const Row& row)
{
    // A route without a length has no unit either.
    if (row.km.isEmpty() || row.km == QString::fromUtf8(kNoRouteLength))
        return row.km;
    return row.km + QString::fromUtf8(" км");
}

QFontMetrics RouteMapLegend::Metrics() const
{
    // Measured in bold, which the selected route's row is written in.
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold);
}

int RouteMapLegend::NumberWidth() const
{
    int width = 0;
    for (const Row& row : rows_)
        width = std::max(width, Metrics().horizontalAdvance(QString::number(row.route)));
    return width;
}

QSize RouteMapLegend::sizeHint() const
{
    const QFontMetrics metrics = Metrics();
    int kmWidth = 0;
    for (const Row& row : rows_)
        if (!row.km.isEmpty())
            kmWidth = std::max(kmWidth, metrics.horizontalAdvance(KmText(row)) + kLegendGap);
    const int width = 2 * kLegendPadding + kSwatchWidth + kLegendGap + NumberWidth() + kmWidth;
    const int height = 2 * kLegendPadding + metrics.height() * static_cast<int>(rows_.size());
    return {width, height};
}

void RouteMapLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kLegendBorder);
    painter.setBrush(kLegendBackground);
    // Half a pixel in, so that the one-pixel border lies on whole pixels.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kLegendCorner, kLegendCorner);

    const int line = Metrics().height();
    const int numberWidth = NumberWidth();
    int y = kLegendPadding;
    for (const Row& row : rows_) {
        const bool selected = row.route == selected_;
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kLegendSelected);
            painter.drawRect(QRect(1, y, width() - 2, line));
        }
        PaintRouteSwatch(painter, QRect(kLegendPadding, y, kSwatchWidth + 1, line), row.colour);
        QFont face = font();
        face.setBold(selected);
        painter.setFont(face);
        painter.setPen(Qt::white);
        const int numberAt = kLegendPadding + kSwatchWidth + kLegendGap;
        painter.drawText(QRect(numberAt, y, numberWidth, line), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(row.route));
        painter.drawText(QRect(numberAt + numberWidth, y,
                             width() - numberAt - numberWidth - kLegendPadding, line),
            Qt::AlignRight | Qt::AlignVCenter, KmText(row));
        y += line;
    }
}

RouteMapView::RouteMapView(QWidget* parent)
    : QGraphicsView(parent)
    , legend_(new RouteMapLegend(this))
    , notice_(new QLabel(this))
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

    legend_->setObjectName(QStringLiteral("MapLegend"));
    legend_->hide();
    notice_->setObjectName(QStringLiteral("MapNotice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont noticeFont = notice_->font();
    noticeFont.setPixelSize(kNoticePixels);
    notice_->setFont(noticeFont);
    // White on the map's black; a label in a scroll area would letter in
    // the text colour of the light palette otherwise.
    QPalette light = notice_->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    notice_->setPalette(light);
    notice_->setForegroundRole(QPalette::WindowText);
    notice_->hide();
}

QPointF RouteMapView::ScenePoint(float x, float y)
{
    return {static_cast<double>(x) * kSceneScale, static_cast<double>(y) * kSceneScale};
}

void RouteMapView::ClearTown()
{
    QToolTip::hideText();
    viewport()->setToolTip(QString());
    scene()->clear();
    roads_.clear();
    roadLines_.clear();
    routeItems_.clear();
    hovered_ = -1;
    townRect_ = QRectF();
}

void RouteMapView::SetTown(const TownScene& town, std::vector<double> roadKm)
{
    ClearTown();
    hasTown_ = true;
    notice_->hide();
    setDragMode(QGraphicsView::ScrollHandDrag);
    QGraphicsScene* map = scene();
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
        dot->setZValue(kMarkerZ);
        if (m < std::size(kMarkerNames)) {
            auto* name = map->addSimpleText(QString::fromUtf8(kMarkerNames[m]), nameFont);
            name->setBrush(marker.colour);
            name->setPen(QPen(Qt::black, 0.6));
            name->setPos(at + QPointF(kMarkerRadius + 2, -kMarkerRadius - kMarkerNameSize));
            name->setZValue(kMarkerZ);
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

void RouteMapView::ShowNoTown(const QString& why)
{
    ClearTown();
    hasTown_ = false;
    roadKm_.clear();
    legend_->SetRows({}, -1);
    legend_->hide();
    setDragMode(QGraphicsView::NoDrag);
    resetTransform();
    notice_->setText(why);
    notice_->show();
    PlaceOverlays();
}

QGraphicsItem* RouteMapView::AddRouteItem(QGraphicsItem* item, int route, RoutePart part)
{
    item->setData(kRouteData, route);
    item->setData(kPartData, static_cast<int>(part));
    scene()->addItem(item);
    routeItems_.push_back(item);
    return item;
}

void RouteMapView::SetRoutes(const TownScene& town, const RouteTable& routes, int selected,
    std::optional<std::pair<int32_t, int32_t>> gap)
{
    for (QGraphicsItem* item : routeItems_)
        delete item;
    routeItems_.clear();
    if (!hasTown_)
        return;

    const std::vector<RoadLanes> lanes = roadLanes(town, routes);
    auto drawn = [this, &lanes](int32_t road) {
        return road >= 0 && static_cast<std::size_t>(road) < lanes.size()
            && static_cast<std::size_t>(road) < roads_.size()
            && roads_[static_cast<std::size_t>(road)] != nullptr;
    };
    // Where a route's lane runs on a road, `along` of the way from its start.
    auto lanePoint = [this, &town, &lanes](std::size_t road, int route, double along) {
        const LaneNormal normal = laneNormal(town.segments[road]);
        const double offset = laneOffset(lanes[road], route) * kLaneStep;
        return roadLines_[road].pointAt(along) + QPointF(normal.x * offset, normal.y * offset);
    };

    for (std::size_t k = 0; k < lanes.size(); ++k) {
        if (!drawn(static_cast<int32_t>(k)))
            continue;
        for (const int route : lanes[k].routes) {
            const QLineF lane(lanePoint(k, route, 0), lanePoint(k, route, 1));
            const bool chosen = route == selected;
            if (chosen) {
                // A dark edge sets the selected route off from whatever lies beside it.
                auto* outline = new QGraphicsLineItem(lane);
                outline->setPen(
                    ScenePen(kOutlineColour, kSelectedRouteWidth + 2 * kSelectedOutlineEdge));
                outline->setZValue(kSelectedLaneZ);
                AddRouteItem(outline, route, RoutePart::outline);
            }
            auto* item = new QGraphicsLineItem(lane);
            item->setPen(ScenePen(RouteColour(route), chosen ? kSelectedRouteWidth : kRouteWidth));
            item->setZValue(chosen ? kSelectedLaneZ : kLaneZ);
            item->setOpacity(chosen ? 1.0 : kOtherRouteOpacity);
            AddRouteItem(item, route, RoutePart::lane);
        }
    }

    // The numbers, stretch by stretch: a stretch is a run of roads that one
    // set of routes shares. Each stretch is cut into parts of about
    // kBadgeInterval, and within each part the routes' badges follow one
    // another, so that lanes side by side do not cover each other's numbers.
    for (int route = 0; route < routeCountInTable; ++route) {
        std::vector<std::size_t> path;
        for (const int32_t road : routes.routeSegments[static_cast<std::size_t>(route)])
            if (drawn(road))
                path.push_back(static_cast<std::size_t>(road));
        const bool chosen = route == selected;
        for (std::size_t first = 0; first < path.size();) {
            const std::vector<int>& together = lanes[path[first]].routes;
            std::size_t last = first;
            double length = roadLines_[path[first]].length();
            while (last + 1 < path.size() && lanes[path[last + 1]].routes == together)
                length += roadLines_[path[++last]].length();
            const double place = static_cast<double>(
                std::find(together.begin(), together.end(), route) - together.begin());
            const double share = (place + 1) / (static_cast<double>(together.size()) + 1);
            const long parts = std::max(1L, std::lround(length / kBadgeInterval));
            for (long part = 0; part < parts; ++part) {
                // How far into the stretch the badge stands, then on which road.
                double at
                    = (static_cast<double>(part) + share) * length / static_cast<double>(parts);
                std::size_t step = first;
                while (step < last && at > roadLines_[path[step]].length())
                    at -= roadLines_[path[step++]].length();
                const double road = roadLines_[path[step]].length();
                const double along = kBadgeRoadEnd
                    + (1 - 2 * kBadgeRoadEnd) * (road > 0 ? std::clamp(at / road, 0.0, 1.0) : 0.5);
                QGraphicsItem* badge = RouteBadge(route, chosen);
                badge->setPos(lanePoint(path[step], route, along));
                badge->setZValue(chosen ? kSelectedBadgeZ : kBadgeZ);
                AddRouteItem(badge, route, RoutePart::badge);
            }
            first = last + 1;
        }
    }

    if (gap) {
        // A ring about each of the two roads' middles, joined by a dashed line.
        std::vector<QPointF> middles;
        for (const int32_t road : {gap->first, gap->second})
            if (drawn(road))
                middles.push_back(roadLines_[static_cast<std::size_t>(road)].center());
        QPen ring(kGapColour, 2);
        for (const QPointF& middle : middles) {
            auto* circle = new QGraphicsEllipseItem(QRectF(middle - QPointF(9, 9), QSizeF(18, 18)));
            circle->setPen(ring);
            circle->setZValue(kGapZ);
            scene()->addItem(circle);
            routeItems_.push_back(circle);
        }
        if (middles.size() == 2) {
            auto* join = new QGraphicsLineItem(QLineF(middles[0], middles[1]));
            join->setPen(QPen(kGapColour, 2, Qt::DashLine));
            join->setZValue(kGapZ);
            scene()->addItem(join);
            routeItems_.push_back(join);
        }
    }

    std::vector<RouteMapLegend::Row> rows;
    for (int route = 0; route < routeCountInTable; ++route)
        rows.push_back({route, RouteColour(route),
            LengthText(town, routes.routeSegments[static_cast<std::size_t>(route)])});
    legend_->SetRows(std::move(rows), selected);
    PlaceOverlays();
    // The town first shown beside the legend is fitted to the room the
    // legend leaves; later edits keep the planner's zoom and place.
    if (legend_->isHidden()) {
        legend_->show();
        FitTown();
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

QRectF RouteMapView::TownRoom() const
{
    const QRectF all = viewport()->rect();
    if (legend_->isHidden())
        return all;
    const double width = legend_->width() + kOverlayMargin;
    const double height = legend_->height() + kOverlayMargin;
    const QRectF beside = all.adjusted(width, 0, 0, 0);
    const QRectF above = all.adjusted(0, 0, 0, -height);
    auto scaleIn = [this](const QRectF& room) {
        if (townRect_.isEmpty() || room.width() <= 0 || room.height() <= 0)
            return 0.0;
        return std::min(room.width() / townRect_.width(), room.height() / townRect_.height());
    };
    const double besideScale = scaleIn(beside);
    const double aboveScale = scaleIn(above);
    if (besideScale <= 0 && aboveScale <= 0)
        return all;  // a viewport smaller than the legend: the town goes under it
    return besideScale > aboveScale ? beside : above;
}

void RouteMapView::FitTown()
{
    if (townRect_.isNull())
        return;
    const QRectF room = TownRoom();
    const double scale = FitScale();
    resetTransform();
    this->scale(scale, scale);
    // The town's middle goes to the room's, which lies off the viewport's by
    // the legend's share.
    const QPointF shift = (room.center() - QRectF(viewport()->rect()).center()) / scale;
    centerOn(townRect_.center() - shift);
}

double RouteMapView::FitScale() const
{
    const QRectF room = TownRoom();
    if (townRect_.isEmpty() || room.isEmpty())
        return 1;
    return std::min(room.width() / townRect_.width(), room.height() / townRect_.height());
}

void RouteMapView::PlaceOverlays()
{
    const QRect area = viewport()->geometry();
    legend_->move(area.left() + kOverlayMargin, area.bottom() - kOverlayMargin - legend_->height());
    legend_->raise();
    notice_->setGeometry(
        area.adjusted(kOverlayMargin, kOverlayMargin, -kOverlayMargin, -kOverlayMargin));
    notice_->raise();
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
            item->setZValue(kHoverZ);
        }
    }
    if (road >= 0) {
        const QString tip = RoadToolTip(road);
        viewport()->setToolTip(tip);
        QToolTip::showText(globalPos, tip, viewport(), QRect(), kTipShownMs);
    } else {
        viewport()->setToolTip(QString());
        QToolTip::hideText();
    }
}

bool RouteMapView::viewportEvent(QEvent* event)
{
    // The application asks for a tooltip once the mouse has rested a moment;
    // the scene, which has none of its own, would hide the road's.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (hovered_ >= 0)
            QToolTip::showText(
                help->globalPos(), RoadToolTip(hovered_), viewport(), QRect(), kTipShownMs);
        else
            QToolTip::hideText();
        return true;
    }
    return QGraphicsView::viewportEvent(event);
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
    PlaceOverlays();
    FitTown();
}

void RouteMapView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    PlaceOverlays();
    FitTown();
}

std::optional<QString> NoTownLine(const PlanningTown& town)
{
    if (town.drawingFound && town.drawingRead)
        return std::nullopt;
    // The drawing's first fault says why; a note only when there is nothing else.
    const TownFault* why = nullptr;
    for (const TownFault& fault : town.faults)
        if (fault.file == FaultFile::drawing && (!why || (why->note() && !fault.note())))
            why = &fault;
    if (!why)
        return std::nullopt;
    return QString::fromStdString(russianLine(*why));
}
