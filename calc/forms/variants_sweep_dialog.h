#pragma once
// The dialog of "Перебор…" in the variants window: the field by its
// caption, the values as the command line types them after "=".

#include <optional>
#include <string>

class QWidget;

// A sweep in the command line's words ("students=400..500/50"), or nothing
// when cancelled.
std::optional<std::string> AskSweep(QWidget* parent);
