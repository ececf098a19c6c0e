// The window's first frame drawn offscreen in bands of rows and saved as PNG.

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
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// An EGL display, a pbuffer of one pixel and a desktop GL context made
// current on it, released in reverse order. The picture is drawn into
// framebuffer objects of its bands' size.
class OffscreenContext {
public:
    OffscreenContext() { ready_ = create(); }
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

    bool create()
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
        // and gets 8 bits a channel and a 24-bit depth; the context is made
        // for the same, as are the textures the bands are drawn into.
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
        const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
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

bool hasExtension(const char* name)
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::size_t length = std::strlen(name);
    for (const char* at = list ? std::strstr(list, name) : nullptr; at;
         at = std::strstr(at + length, name)) {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    }
    return false;
}

void clearGlErrors()
{
    while (glGetError() != GL_NO_ERROR) {}
}

template <class Function> Function glFunction(const char* name)
{
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

// The GL entry points beyond 1.1 that the band's framebuffer needs.
struct FramebufferGl {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERPARAMETERIPROC framebufferParameteri = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    // False, with the message written, when the context cannot draw the
    // picture as the window does.
    bool load()
    {
        // Without the flip the rows would be stored bottom first, and every
        // position the rasteriser computes would differ from the window's.
        if (!hasExtension("GL_MESA_framebuffer_flip_y")) {
            writeMessage("cannot render offscreen: GL_MESA_framebuffer_flip_y is missing\n");
            return false;
        }
        genFramebuffers = glFunction<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        deleteFramebuffers = glFunction<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
        bindFramebuffer = glFunction<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        framebufferTexture2D = glFunction<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D");
        framebufferParameteri
            = glFunction<PFNGLFRAMEBUFFERPARAMETERIPROC>("glFramebufferParameteri");
        checkFramebufferStatus
            = glFunction<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
        return true;
    }
};

// A band's colour and depth in a framebuffer object of the band's size,
// stored top row first like the window's: 8 bits a channel and a 24-bit
// depth, as the window gets. The channel size is matched exactly: a deeper
// format rounds colours such as the roads' 0.3 to another byte than the
// window shows.
class BandFramebuffer {
public:
    BandFramebuffer(const FramebufferGl& gl, int width, int height)
        : gl_(gl)
        , width_(width)
        , height_(height)
    {
        ready_ = create();
    }
    ~BandFramebuffer()
    {
        gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
        if (framebuffer_)
            gl_.deleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    }
    BandFramebuffer(const BandFramebuffer&) = delete;
    BandFramebuffer& operator=(const BandFramebuffer&) = delete;

    bool ready() const { return ready_; }
    bool fits(int width, int height) const { return width == width_ && height == height_; }

private:
    bool create()
    {
        glGenTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        // The storing steps are judged by the errors they raise alone.
        clearGlErrors();
        glBindTexture(GL_TEXTURE_2D, textures_[0]);
        glTexImage2D(
            GL_TEXTURE_2D, 0, GL_RGB8, width_, height_, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, textures_[1]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width_, height_, 0, GL_DEPTH_COMPONENT,
            GL_UNSIGNED_INT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (glGetError() != GL_NO_ERROR)
            return false;
        gl_.genFramebuffers(1, &framebuffer_);
        gl_.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl_.framebufferTexture2D(
            GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[0], 0);
        gl_.framebufferTexture2D(
            GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, textures_[1], 0);
        gl_.framebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        return gl_.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    const FramebufferGl& gl_;
    int width_;
    int height_;
    std::array<GLuint, 2> textures_ {};
    GLuint framebuffer_ = 0;
    bool ready_ = false;
};

// The widest thing the scene draws in pixels: its points (5 across; the
// routes' lines are 3). GL drops a point whose centre lies outside the
// viewport and a line outside it along its axis, though their pixels reach
// into it; a band drawn with this many rows more on either side gets every
// pixel of its own rows from them.
constexpr int widestStrokePixels = 5;
constexpr int bandOverlapRows = widestStrokePixels / 2 + 1;

// The rows of the picture one pass writes, and the rows it draws: those and
// the overlap on either side, within the picture. Counted from the top.
struct PictureBand {
    int top = 0;
    int rows = 0;
    int drawnTop = 0;
    int drawnRows = 0;
};

PictureBand bandAt(int top, int rowsPerBand, int height)
{
    PictureBand band;
    band.top = top;
    band.rows = std::min(rowsPerBand, height - top);
    band.drawnTop = std::max(0, top - bandOverlapRows);
    band.drawnRows = std::min(height, top + band.rows + bandOverlapRows) - band.drawnTop;
    return band;
}

}  // namespace

int runOffscreenPicture(const std::string& pngName, int width, int height, int bandHeight)
{
    ViewState view;
    view.windowWidth = static_cast<float>(width);
    view.windowHeight = static_cast<float>(height);

    OffscreenContext context;
    if (!context.ready())
        return 1;
    FramebufferGl gl;
    if (!gl.load())
        return 1;

    return runFileMode(pngName, sceneSetUpSteps(), [&](OutputFile& file) {
        PngRowWriter png(file, width, height);
        const int rowsPerBand = std::clamp(bandHeight, 1, height);
        const std::size_t stride = static_cast<std::size_t>(width) * 3;
        std::vector<std::uint8_t> rowsRead(stride * static_cast<std::size_t>(rowsPerBand));
        std::unique_ptr<BandFramebuffer> target;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (int top = 0; top < height; top += rowsPerBand) {
            const PictureBand band = bandAt(top, rowsPerBand, height);
            // Bands at the picture's edges have less overlap and the last
            // fewer rows; the others share one framebuffer.
            if (!target || !target->fits(width, band.drawnRows)) {
                target.reset();
                target = std::make_unique<BandFramebuffer>(gl, width, band.drawnRows);
            }
            if (!target->ready()) {
                writeMessage("cannot render offscreen: no framebuffer of %d x %d pixels\n", width,
                    band.drawnRows);
                return false;
            }
            glViewport(0, 0, width, band.drawnRows);
            // GL counts rows from the bottom, PNG from the top.
            const int drawnBottom = height - band.drawnTop - band.drawnRows;
            // Every band draws the same first frame.
            ViewState frame = view;
            drawSceneFrameRows(frame, {drawnBottom, band.drawnRows});
            const int readBottom = band.drawnTop + band.drawnRows - band.top - band.rows;
            glReadPixels(
                0, readBottom, width, band.rows, GL_RGB, GL_UNSIGNED_BYTE, rowsRead.data());
            for (int row = band.rows - 1; row >= 0; --row) {
                if (!png.writeRow(rowsRead.data() + static_cast<std::size_t>(row) * stride))
                    return false;
            }
        }
        target.reset();
        return png.finish();
    });
}
