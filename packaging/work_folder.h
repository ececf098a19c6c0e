#pragma once
// The per-user working folder of a calculator started from the desktop menu:
// where it is, and filling it with the shipped town on first use without ever
// replacing a file the user put there.

#include "route_table.h"
#include "town_scene.h"

#include <span>
#include <string>
#include <vector>

// The shipped files the viewer reads from its working folder.
inline constexpr const char* kShippedTownFiles[] = {drawingFileName, routeFileName};

// $XDG_DATA_HOME/<package>, or $HOME/.local/share/<package> when
// XDG_DATA_HOME is unset, empty or relative (the base directory rules ignore
// relative paths). "" when neither gives an absolute folder.
std::string MenuWorkFolder(const char* xdgDataHome, const char* home, const std::string& package);

// Creates `folder` and its missing parents (mode 0700), then copies each
// named file from `shippedFolder` that `folder` lacks. Anything already
// there under that name - a file, a folder, a symbolic link, even a dangling
// one - is left alone, also when it appears while the copy is being made:
// the copy is written under a temporary name and then linked in, which fails
// rather than replaces. Returns one line per problem; empty when all went well.
std::vector<std::string> PrepareWorkFolder(const std::string& folder,
    const std::string& shippedFolder, std::span<const char* const> names);
