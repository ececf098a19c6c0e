// The process-wide "C" locale object.

#include "c_locale.h"

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t {});
    return c;
}
