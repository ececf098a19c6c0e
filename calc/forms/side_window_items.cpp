/*
 * Adds the two context-menu items that open the side windows, each through AddShortcutItem under a
 * fixed object name, and then makes its shortcut show in the menu.
 */
#include "side_window_items.h"

#include <QAction>
#include <QWidget>

#include "results_actions.h"

namespace {

void AddWindowItem(QWidget* form, const char* name, const char* text, const QKeySequence& key,
    std::function<void()> onClick)
{
    // The action is then looked up by this same name, so the two must agree.
    AddShortcutItem(form, name, text, key, std::move(onClick));
    // Shown in the menu whatever the desktop's habit, so the key is learnt.
    form->findChild<QAction*>(QString::fromLatin1(name))->setShortcutVisibleInContextMenu(true);
}

}  // namespace

void AddRoutesItem(QWidget* form, std::function<void()> onClick)
{
    AddWindowItem(form, "RoutesItem", kRoutesItemText, kRoutesItemKey, std::move(onClick));
}

void AddVariantsItem(QWidget* form, std::function<void()> onClick)
{
    AddWindowItem(form, "VariantsItem", kVariantsItemText, kVariantsItemKey, std::move(onClick));
}
