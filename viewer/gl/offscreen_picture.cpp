// The window's first frame drawn into a surfaceless EGL pbuffer and saved as PNG.

#include "offscreen_picture.h"

#include "gl_driver_pin.h"
#include "messages.h"
#include "png_file.h"
#include "scene_list.h"
#include "view_state.h"

// Mesa's surfaceless EGL platform renders with the software rasteriser and
// needs no display server. The GL calls go through the same libGL as the
// window's (libglvnd dispatches them to the current EGL context), so the
// picture is drawn by exactly the window's code.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// An EGL display, a pbuffer of the picture's size and a desktop GL context
// made current on it, released in reverse order.
class OffscreenContext {
public:
    OffscreenContext(int width, int height) { ready_ = create(width, height); }
    ~OffscreenContext()
    {
        if (display_ == EGL_NO_DISPLAY)
            return;
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT)
            eglDestroyContext(display_, context_);
        if (surface_ != EGL_NO_SURFACE)
            eglDestroySurface(display_, surface_);
        eglTerminate(display_);
        eglReleaseThread();
    }
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool ready() const { return ready_; }

private:
    bool fail(const char* step)
    {
        writeMessage("cannot render offscreen: %s failed (EGL error 0x%04x)\n", step,
            static_cast<unsigned>(eglGetError()));
        return false;
    }

    EGLint attribute(EGLConfig config, EGLint name) const
    {
        EGLint value = 0;
        eglGetConfigAttrib(display_, config, name, &value);
        return value;
    }

    bool create(int width, int height)
    {
        const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return fail("finding eglGetPlatformDisplayEXT");
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY)
            return fail("opening the surfaceless display");
        EGLint major = 0;
        EGLint minor = 0;
        if (!eglInitialize(display_, &major, &minor)) {
            display_ = EGL_NO_DISPLAY;
            return fail("eglInitialize");
        }
        // The window asks GLUT for RGBA, double buffering and a depth buffer
        // and gets 8 bits a channel and a 24-bit depth. The channel size is
        // matched exactly: a deeper format rounds colours such as the roads'
        // 0.3 to another byte than the window shows.
        const EGLint configAttributes[]
            = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE,
                8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_NONE};
        std::array<EGLConfig, 128> configs {};
        EGLint found = 0;
        if (!eglChooseConfig(display_, configAttributes, configs.data(),
                static_cast<EGLint>(configs.size()), &found))
            return fail("eglChooseConfig");
        EGLConfig config = nullptr;
        for (EGLint i = 0; i < found && !config; ++i) {
            if (attribute(configs[i], EGL_RED_SIZE) == 8
                && attribute(configs[i], EGL_GREEN_SIZE) == 8
                && attribute(configs[i], EGL_BLUE_SIZE) == 8
                && attribute(configs[i], EGL_DEPTH_SIZE) == 24)
                config = configs[i];
        }
        if (!config)
            return fail("finding an 8-bit RGB configuration with a 24-bit depth buffer");
        const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
        if (surface_ == EGL_NO_SURFACE)
            return fail("eglCreatePbufferSurface");
        if (!eglBindAPI(EGL_OPENGL_API))
            return fail("eglBindAPI");
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
        if (context_ == EGL_NO_CONTEXT)
            return fail("eglCreateContext");
        if (!eglMakeCurrent(display_, surface_, surface_, context_))
            return fail("eglMakeCurrent");
        pinGlDriverLibraries();
        return true;
    }

    bool ready_ = false;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
};

RgbPicture readFramebuffer(int width, int height)
{
    RgbPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, picture.pixels.data());
    return picture;
}

}  // namespace

int runOffscreenPicture(const std::string& pngName, int width, int height)
{
    ViewState view;
    view.windowWidth = static_cast<float>(width);
    view.windowHeight = static_cast<float>(height);

    OffscreenContext context(width, height);
    if (!context.ready())
        return 1;
    glViewport(0, 0, width, height);

    return runFileMode(pngName, sceneSetUpSteps(), [&](OutputFile& file) {
        drawSceneFrame(view);
        glFinish();
        return writePng(file, readFramebuffer(width, height));
    });
}
