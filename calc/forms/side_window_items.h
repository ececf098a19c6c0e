#pragma once
// The items of the forms' context menus that open the side windows, with
// the shortcuts they show. Each form offers them and says when one is
// chosen; the application opens the windows (app.cpp), so no form needs
// another window's header for its menu.

#include <QKeySequence>
#include <functional>

class QWidget;

inline constexpr char kRoutesItemText[] = "Планирование маршрутов…";
inline const QKeySequence kRoutesItemKey {Qt::CTRL | Qt::Key_R};
void AddRoutesItem(QWidget* form, std::function<void()> onClick);

inline constexpr char kVariantsItemText[] = "Варианты…";
inline const QKeySequence kVariantsItemKey {Qt::CTRL | Qt::Key_B};
void AddVariantsItem(QWidget* form, std::function<void()> onClick);
