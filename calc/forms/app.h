#pragma once

// Starts the windowed calculator: application, input form, hidden results
// form, event loop. Returns the process exit code.
int RunWindows(int argc, char** argv);

// Qt's own dialogs (files, printing, the question before replacing a file)
// in Russian, like the rest of the windows: loads Qt's translation from
// where Qt keeps it, and makes Russian the default locale. False when the
// translation is not installed; the dialogs stay in English.
bool InstallQtTranslation();
