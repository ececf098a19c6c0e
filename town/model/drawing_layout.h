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

// The objects in the file's order, counted from 1: the two marker ellipses,
// the blocks, then the roads; the viewer reads no object after the last road.
constexpr int firstBlockObject = markersInDrawing + 1;
constexpr int firstRoadObject = firstBlockObject + blocksInDrawing;
constexpr int lastRoadObject = firstRoadObject + segmentsInDrawing - 1;
constexpr int objectsInDrawing = lastRoadObject;

// The most bytes a town file may hold to be read at all, so that no endless
// or huge file is held in memory. A file of the layout is counted at its
// longest lines, each value a 32-bit integer at its widest ("-2147483648")
// and a separator; the margin is for what a valid file may add beyond that
// (blocks of many corners, points over several lines, comments, objects
// after the last road). A valid drawing's longest line is an ellipse's:
// every other object line and a line of six points hold fewer values.
constexpr int widestValueBytes = 12;
constexpr int longestDrawingLineBytes = ellipseNumberCount * widestValueBytes;
constexpr int townFileMargin = 32;
// The header, then each object's line and the line of its points.
constexpr long long largestDrawingBytes
    = (drawingHeaderLines + 2LL * objectsInDrawing) * longestDrawingLineBytes * townFileMargin;

// XFig 3.2 object codes.
constexpr int colourCode = 0;
constexpr int ellipseCode = 1;
constexpr int polylineCode = 2;
constexpr int splineCode = 3;
constexpr int textCode = 4;
constexpr int arcCode = 5;
constexpr int compoundCode = 6;
constexpr int compoundEndCode = -6;
