#pragma once
// The axis-aligned box of a set of points, widened point by point.

struct Bounds {
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;

    // The box of one point.
    static Bounds of(float x, float y) { return Bounds {x, x, y, y}; }

    // A coordinate replaces an extreme only when it lies strictly beyond it.
    void widen(float x, float y)
    {
        if (x < minX)
            minX = x;
        if (x > maxX)
            maxX = x;
        if (y < minY)
            minY = y;
        if (y > maxY)
            maxY = y;
    }
};
