// The window's first frame drawn offscreen in bands of rows and saved as PNG.

#include "offscreen_picture.h"

#include "gl_driver_pin.h"
#include "messages.h"
#include "png_file.h"
#include "scene_list.h"
#include "view_state.h"
#include "vulkan_memory.h"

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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// An EGL display, a pbuffer of one pixel and a desktop GL context made
// current on it, released in reverse order. The picture is drawn into a
// framebuffer object of its own.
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
        // for the same, as are the textures the picture is drawn into.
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

// The GL entry points beyond 1.1 that the picture's framebuffer needs.
struct FramebufferGl {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERPARAMETERIPROC framebufferParameteri = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    // GL_EXT_memory_object_fd; null when the driver lacks it.
    PFNGLGETUNSIGNEDBYTEVEXTPROC getUnsignedBytev = nullptr;
    PFNGLCREATEMEMORYOBJECTSEXTPROC createMemoryObjects = nullptr;
    PFNGLDELETEMEMORYOBJECTSEXTPROC deleteMemoryObjects = nullptr;
    PFNGLIMPORTMEMORYFDEXTPROC importMemoryFd = nullptr;
    PFNGLTEXSTORAGEMEM2DEXTPROC texStorageMem2D = nullptr;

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
        if (hasExtension("GL_EXT_memory_object_fd")) {
            getUnsignedBytev = glFunction<PFNGLGETUNSIGNEDBYTEVEXTPROC>("glGetUnsignedBytevEXT");
            createMemoryObjects
                = glFunction<PFNGLCREATEMEMORYOBJECTSEXTPROC>("glCreateMemoryObjectsEXT");
            deleteMemoryObjects
                = glFunction<PFNGLDELETEMEMORYOBJECTSEXTPROC>("glDeleteMemoryObjectsEXT");
            importMemoryFd = glFunction<PFNGLIMPORTMEMORYFDEXTPROC>("glImportMemoryFdEXT");
            texStorageMem2D = glFunction<PFNGLTEXSTORAGEMEM2DEXTPROC>("glTexStorageMem2DEXT");
        }
        return true;
    }
    bool importsMemory() const { return texStorageMem2D != nullptr; }
};

// The Vulkan memory of the GL context's own driver, or none when it has no
// Vulkan side; the picture then lies in textures the GL driver allocates.
std::unique_ptr<VulkanMemory> openVulkanMemory(const FramebufferGl& gl)
{
    if (!gl.importsMemory())
        return nullptr;
    DeviceUuid driver {};
    DeviceUuid device {};
    gl.getUnsignedBytev(GL_DRIVER_UUID_EXT, driver.data());
    gl.getUnsignedBytev(GL_DEVICE_UUID_EXT, device.data());
    auto memory = std::make_unique<VulkanMemory>(driver, device);
    if (!memory->ready())
        memory.reset();
    return memory;
}

// The colour texture, then the depth texture: 8 bits a channel and a 24-bit
// depth, as the window gets. The channel size is matched exactly: a deeper
// format rounds colours such as the roads' 0.3 to another byte than the
// window shows.
constexpr std::array<GLenum, 2> textureFormats = {GL_RGB8, GL_DEPTH_COMPONENT24};
// Texels are four bytes in both textures: 8-bit RGB with a padding byte, and
// a 24-bit depth with eight bits unused.
constexpr std::uint64_t texelBytes = 4;
// The driver pads a texture's rows and columns; whole 64-texel squares are
// more than it adds. Unwritten memory costs nothing, so the margin is free.
constexpr std::uint64_t texturePadding = 64;

std::uint64_t textureBytes(int width, int height)
{
    const auto padded = [](int side) {
        return (static_cast<std::uint64_t>(side) + texturePadding - 1) / texturePadding
            * texturePadding;
    };
    return padded(width) * padded(height) * texelBytes;
}

// The picture's colour and depth at its full size in a framebuffer object,
// stored top row first like the window's, so that the rasteriser computes
// every pixel from the same coordinates as in the window: a band drawn with
// its own origin (a viewport offset or a frustum of its own) comes out with
// texture coordinates and depths rounded differently. On Vulkan memory only
// the rows drawn take memory, until the framebuffer goes.
class PictureFramebuffer {
public:
    PictureFramebuffer(const FramebufferGl& gl, int width, int height, VulkanMemory* memory)
        : gl_(gl)
        , memory_(memory)
    {
        ready_ = create(width, height);
    }
    ~PictureFramebuffer()
    {
        // The driver is done with the memory before it goes.
        glFinish();
        gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
        if (framebuffer_)
            gl_.deleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        if (memory_) {
            gl_.deleteMemoryObjects(
                static_cast<GLsizei>(memoryObjects_.size()), memoryObjects_.data());
            for (const VulkanMemory::Block& block : blocks_)
                memory_->release(block);
        }
    }
    PictureFramebuffer(const PictureFramebuffer&) = delete;
    PictureFramebuffer& operator=(const PictureFramebuffer&) = delete;

    bool ready() const { return ready_; }

private:
    bool create(int width, int height)
    {
        glGenTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        // The storing steps are judged by the errors they raise alone.
        clearGlErrors();
        const bool stored = memory_ ? storeInVulkanMemory(width, height) : storeInGl(width, height);
        glBindTexture(GL_TEXTURE_2D, 0);
        clearGlErrors();
        if (!stored)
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

    bool storeInGl(int width, int height)
    {
        glBindTexture(GL_TEXTURE_2D, textures_[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, textureFormats[0], width, height, 0, GL_RGB,
            GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, textures_[1]);
        glTexImage2D(GL_TEXTURE_2D, 0, textureFormats[1], width, height, 0, GL_DEPTH_COMPONENT,
            GL_UNSIGNED_INT, nullptr);
        return glGetError() == GL_NO_ERROR;
    }

    // Each texture on a block of its own: the driver takes no offset into
    // imported memory, so two textures in one block would overlap.
    bool storeInVulkanMemory(int width, int height)
    {
        const std::uint64_t size = textureBytes(width, height);
        gl_.createMemoryObjects(static_cast<GLsizei>(memoryObjects_.size()), memoryObjects_.data());
        for (std::size_t i = 0; i < textures_.size(); ++i) {
            blocks_[i] = memory_->allocate(size);
            if (blocks_[i].fd < 0)
                return false;
            gl_.importMemoryFd(
                memoryObjects_[i], size, GL_HANDLE_TYPE_OPAQUE_FD_EXT, blocks_[i].fd);
            if (glGetError() != GL_NO_ERROR) {
                // Not taken over by GL.
                close(blocks_[i].fd);
                return false;
            }
            glBindTexture(GL_TEXTURE_2D, textures_[i]);
            gl_.texStorageMem2D(
                GL_TEXTURE_2D, 1, textureFormats[i], width, height, memoryObjects_[i], 0);
        }
        return glGetError() == GL_NO_ERROR;
    }

    const FramebufferGl& gl_;
    VulkanMemory* memory_;
    std::array<GLuint, 2> textures_ {};
    std::array<GLuint, 2> memoryObjects_ {};
    std::array<VulkanMemory::Block, 2> blocks_ {};
    GLuint framebuffer_ = 0;
    bool ready_ = false;
};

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
    const std::unique_ptr<VulkanMemory> memory = openVulkanMemory(gl);
    VulkanMemory* bandMemory = memory.get();

    return runFileMode(pngName, sceneSetUpSteps(), [&](OutputFile& file) {
        PngRowWriter png(file, width, height);
        const int rowsPerBand = std::clamp(bandHeight, 1, height);
        const std::size_t stride = static_cast<std::size_t>(width) * 3;
        std::vector<std::uint8_t> band(stride * static_cast<std::size_t>(rowsPerBand));
        std::optional<PictureFramebuffer> target;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glEnable(GL_SCISSOR_TEST);
        for (int top = 0; top < height; top += rowsPerBand) {
            // A framebuffer on Vulkan memory is made anew for each band, so
            // the rows of the bands before are given back.
            if (!target || bandMemory) {
                target.reset();
                target.emplace(gl, width, height, bandMemory);
            }
            // Memory the GL driver refuses leaves its own textures, drawn
            // in the same way but resident whole.
            if (!target->ready() && bandMemory) {
                bandMemory = nullptr;
                target.reset();
                target.emplace(gl, width, height, bandMemory);
            }
            if (!target->ready()) {
                writeMessage(
                    "cannot render offscreen: no framebuffer of %d x %d pixels\n", width, height);
                return false;
            }
            glViewport(0, 0, width, height);
            const int rows = std::min(rowsPerBand, height - top);
            // GL counts rows from the bottom, PNG from the top.
            const int bottom = height - top - rows;
            glScissor(0, bottom, width, rows);
            // Every band draws the same first frame.
            ViewState frame = view;
            drawSceneFrame(frame);
            glReadPixels(0, bottom, width, rows, GL_RGB, GL_UNSIGNED_BYTE, band.data());
            for (int row = rows - 1; row >= 0; --row) {
                if (!png.writeRow(band.data() + static_cast<std::size_t>(row) * stride))
                    return false;
            }
        }
        target.reset();
        return png.finish();
    });
}
