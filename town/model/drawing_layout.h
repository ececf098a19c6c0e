#pragma once
// The fixed layout of the town drawing: the subset of XFig 3.2 that the
// drawing reader takes and the checker holds drawings against.

constexpr int drawingHeaderLines = 9;
constexpr int markersInDrawing = 2;
constexpr int ellipseNumberCount = 20;
constexpr int markerXNumber = 17;  // start_x, counted from 1; start_y follows it
constexpr int polylineHeaderCount = 16;
constexpr int blocksInDrawing = 27;
constexpr int segmentsInDrawing = 73;
