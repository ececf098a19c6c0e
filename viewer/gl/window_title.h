#pragma once

// Gives the window of the current GL context a UTF-8 title. GLUT sets only a
// Latin-1 WM_NAME, which shows a Cyrillic title as mojibake; this sets
// _NET_WM_NAME and WM_NAME (and the icon names) as UTF8_STRING. Does nothing
// when no X window is current.
void setUtf8WindowTitle(const char* title);
