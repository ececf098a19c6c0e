#pragma once

// In AddressSanitizer builds: keeps the GL driver libraries (GLX's and EGL's)
// loaded until the process ends. libglvnd unloads them at exit, before the leak checker runs,
// which then cannot tell which library made an allocation ("<unknown
// module>") and cannot apply the suppressions for system libraries. Call once
// a GL context exists. Does nothing in other builds.
void pinGlDriverLibraries();
