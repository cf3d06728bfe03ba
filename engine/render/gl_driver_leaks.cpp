// Leak checking in sanitizer builds: Mesa's EGL and software rasteriser, and the desktop bus SDL talks to, keep
// some allocations until the process ends and are unloaded before the leak check runs, which leaves their frames
// unnamed. Loading them for good keeps the frames named, so the leak check can skip exactly those libraries and
// still catch ours.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL.so\nleak:libEGL_mesa.so\nleak:swrast_dri.so\nleak:libglapi.so\nleak:libLLVM-15.so\n"
           "leak:libGLdispatch.so\nleak:libdbus-1.so\nleak:libX11.so\n";
}

namespace {

const bool kDriverPinned = [] {
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0", "libGLdispatch.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

}  // namespace
#endif
