#pragma once

// Writes "len.txt" (route lengths) and "mat.csv" (road distance matrix) into
// the working folder from townScene and routeTable. Returns true when both
// files were written; otherwise one line on stdout says why and no old file
// is replaced by a half-written one.
bool exportRoadGraph();
