#pragma once
// Where a point of the drawing lands in the viewer's window: perspective of
// 60 degrees, eye at (0, -distance, -distance) looking at the origin with +y
// up, the drawing turned by `angle` degrees about z. Used by the window tests
// to know where to look for the routes.

#include <cmath>
#include <optional>

struct ScreenPoint {
    double column;  // from the window's left edge
    double row;     // from the window's top edge
};

struct CameraModel {
    double angle = 180;
    double distance = 2;
    int width = 640;
    int height = 480;

    std::optional<ScreenPoint> project(double x, double y, double z) const
    {
        const double turn = angle * M_PI / 180;
        const double rx = x * std::cos(turn) - y * std::sin(turn);
        const double ry = x * std::sin(turn) + y * std::cos(turn);
        // Eye frame: side s = (-1, 0, 0), up u = (0, 1, -1)/sqrt2, back b = -(0, 1, 1)/sqrt2.
        const double ex = rx, ey = ry + distance, ez = z + distance;
        const double vx = -ex;
        const double vy = (ey - ez) / std::sqrt(2.0);
        const double depth = (ey + ez) / std::sqrt(2.0);  // along the view direction
        if (depth <= 0.1)
            return std::nullopt;
        const double focal = 1 / std::tan(M_PI / 6);
        const double aspect = static_cast<double>(width) / height;
        const double ndcX = focal / aspect * vx / depth;
        const double ndcY = focal * vy / depth;
        return ScreenPoint {(ndcX + 1) / 2 * width, height - (ndcY + 1) / 2 * height};
    }
};
