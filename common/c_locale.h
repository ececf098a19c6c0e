#pragma once
// The "C" locale as an object, for number conversions that must not follow
// the user's locale: the calculator's windows run under it (the toolkit sets
// it), and the viewer's files are written with a decimal point whatever it is.

#include <locale.h>

// Made once and kept for the life of the process; (locale_t)0 if it could
// not be made.
locale_t CLocale();
