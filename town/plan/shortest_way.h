#pragma once
// `routemap --shortest`: for planners who draw their own town, the shortest
// way from the depot to the university of the working folder's town.fig, as
// the planner's "Кратчайший маршрут" finds it.

// Prints the way as a line of mars.dat ("N s1 … sN"), then its length in
// metres as len.txt gives it ("%f"). Returns 0; 1 with one line saying why
// when the drawing cannot be read whole, has no scale, or no way leads
// from the depot to the university.
int runShortestWay();
