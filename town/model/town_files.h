#pragma once
// The two files the town is read from, in the working folder or another:
// every run that reads them declares them, so that no output leads onto one.

#include "route_table.h"
#include "town_scene.h"

#include <string>
#include <vector>

// The path of `name` in `folder` ("" or "." for the working folder).
std::string fileInFolder(const std::string& folder, const char* name);

// drawingFileName and routeFileName of `folder`.
std::vector<std::string> townInputs(const std::string& folder = ".");
