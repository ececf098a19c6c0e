#pragma once
// A point or a direction in the drawing's space, as the picture places its
// label texts.

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};
