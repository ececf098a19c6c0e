/*
 * Walks the loaded objects in AddressSanitizer builds and reopens each GL driver library with
 * RTLD_NOLOAD and RTLD_NODELETE, which keeps it mapped until the process ends without loading
 * anything new.
 */
#include "gl_driver_pin.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>

void pinGlDriverLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) -> int {
            const char* name = info->dlpi_name;
            if (name != nullptr
                && (std::strstr(name, "/dri/") != nullptr
                    || std::strstr(name, "libGLX_mesa") != nullptr
                    || std::strstr(name, "libEGL_mesa") != nullptr
                    || std::strstr(name, "libgallium") != nullptr))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // never closed, on purpose
            // Returning zero lets dl_iterate_phdr go on to the next loaded object.
            return 0;
        },
        nullptr);
}
#else
void pinGlDriverLibraries()
{
}
#endif
