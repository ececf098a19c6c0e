// routemap as a user meets it: started as a process on a private X display,
// its window read back pixel by pixel and driven with xdotool.

#include "camera_model.h"
#include "scene_layout.h"
#include "town_records.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's None would clash with GoogleTest's own name.
constexpr unsigned long xNone = None;
#undef None

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// environ is handed to posix_spawn unchanged, so routemap inherits the test's environment,
// including the DISPLAY that XOpenDisplay(nullptr) also uses.
extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// waitForWindow and TitleIsCyrillicInUtf8 compare window properties against these exact UTF-8
// bytes.
const char* const viewerTitle = "Маршруты";

// One pixel of a capture or one expected colour, with each channel from 0 to 255.
struct Rgb {
    int r, g, b;
    // With tolerance 0 this is exact equality, which is how the key-press test compares whole
    // frames.
    bool near(const Rgb& o, int tolerance = 3) const
    {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance
            && std::abs(b - o.b) <= tolerance;
    }
};

// Style channels run from 0 to 1 and are rounded, not truncated: 0.5 gives lround(127.5) = 128,
// the value of the teal palette entry.
Rgb fromStyle(float r, float g, float b)
{
    return {static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
        static_cast<int>(std::lround(b * 255))};
}

// Row-major pixels, width*height of them; a failed capture leaves it at 0x0 with no pixels.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int column, int row) const
    {
        // There is no bounds check, so callers test inside() first or use fixed coordinates.
        // Example: column 3, row 2 in a 640-wide image is pixel 2*640+3 = 1283.
        return pixels[static_cast<std::size_t>(row * width + column)];
    }
    bool inside(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < width && row < height;
    }
    // Does the pixel or one of its neighbours have this colour?
    bool hasNear(const ScreenPoint& p, const Rgb& colour, int radius = 1) const
    {
        // floor rather than a cast, so a projected column of -0.5 becomes -1 (off the image)
        // instead of 0.
        const int c = static_cast<int>(std::floor(p.column)),
                  r = static_cast<int>(std::floor(p.row));
        // Scans a (2*radius+1)-square: 9 pixels for radius 1, 25 for radius 2. Neighbours outside
        // the image are skipped, so a point on the border can still match.
        for (int dr = -radius; dr <= radius; ++dr)
            for (int dc = -radius; dc <= radius; ++dc)
                if (inside(c + dc, r + dr) && at(c + dc, r + dr).near(colour))
                    return true;
        return false;
    }
    // A plain function pointer, so isBlack and isYellow are passed directly.
    int count(bool (*keep)(const Rgb&)) const
    {
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), keep));
    }
};

// Exact zero. The background must be truly black, while yellow is allowed a tolerance of 3.
bool isBlack(const Rgb& c)
{
    return c.r == 0 && c.g == 0 && c.b == 0;
}
bool isYellow(const Rgb& c)
{
    return c.near({255, 255, 0});
}

// The shipped town and routes, read the way the viewer reads them.
struct ShippedTown {
    // Filled by TownScene::loadDrawing from drawingFileName.
    TownScene scene;
    RouteTable routes;
    // The loaders take relative names, so the working directory moves to BUSES_DATA_DIR during
    // loading and is restored afterwards. The routes come from routeTable once loadRoutes has run.
    ShippedTown()
    {
        const fs::path here = fs::current_path();
        fs::current_path(BUSES_DATA_DIR);
        loadRoutes();
        routes = routeTable;
        scene.loadDrawing(drawingFileName);
        fs::current_path(here);
    }
};

// A function-local static: the shipped files are read once, on first use, and every test shares
// the result.
const ShippedTown& shippedTown()
{
    static const ShippedTown town;
    return town;
}

// Route segment midpoints with the colour that wins there: the route with the
// nearest z among those running over the segment.
struct RouteMark {
    // z is the route style's z, so projecting the mark places it at the depth where the route line
    // is drawn.
    double x, y, z;
    Rgb colour;
};

std::vector<RouteMark> routeMarks()
{
    const ShippedTown& town = shippedTown();
    // Maps segment index to the winning route. The strict < keeps the earlier route on equal z.
    // operator[] inside the condition only runs once count(s) has shown the key exists, so it
    // inserts nothing.
    std::map<int, int> nearestRoute;
    for (int r = 0; r < routeCountInTable; ++r)
        for (int32_t s : town.routes.routeSegments[r])
            if (!nearestRoute.count(s) || routeStyles[r].z < routeStyles[nearestRoute[s]].z)
                nearestRoute[s] = r;
    std::vector<RouteMark> marks;
    for (const auto& [s, r] : nearestRoute) {
        // Entries that routeSegmentValid rejects never reach scene.segments[s]. Because std::map
        // iterates in key order, marks come out sorted by segment.
        if (!routeSegmentValid(town.scene, s))
            continue;
        const RoadSegment& seg = town.scene.segments[s];
        const RouteStyle& style = routeStyles[r];
        // The midpoint of the segment. For example, (0,0)-(1,0) gives (0.5, 0).
        marks.push_back({(seg.start.x + seg.end.x) / 2.0, (seg.start.y + seg.end.y) / 2.0, style.z,
            fromStyle(style.red, style.green, style.blue)});
    }
    return marks;
}

// The share of route marks inside the window that show their colour under this camera.
double routeMatch(
    const Image& image, const CameraModel& camera, const std::vector<RouteMark>& marks)
{
    // Only marks that project into the window count. With fewer than 5 such marks the score is 0,
    // so a camera that sees almost nothing cannot win with, say, 1 of 1. Example: 18 of 20 matched
    // gives 0.9.
    int inside = 0, matched = 0;
    for (const RouteMark& mark : marks) {
        const std::optional<ScreenPoint> p = camera.project(mark.x, mark.y, mark.z);
        if (!p || !image.inside(static_cast<int>(p->column), static_cast<int>(p->row)))
            continue;
        ++inside;
        // The bool adds 0 or 1.
        matched += image.hasNear(*p, mark.colour);
    }
    return inside < 5 ? 0.0 : static_cast<double>(matched) / inside;
}

// The camera among the candidates that best explains the picture.
CameraModel bestCamera(
    const Image& image, const std::vector<CameraModel>& candidates, double& score)
{
    // The marks are built once and reused for every candidate.
    const std::vector<RouteMark> marks = routeMarks();
    // candidates must not be empty, because front() is called before the loop.
    CameraModel best = candidates.front();
    // Starting at -1 lets the first candidate win even with a score of 0. The strict > keeps the
    // earliest of equal scores, which for anglesAround is the smaller angle.
    score = -1;
    for (const CameraModel& camera : candidates) {
        const double s = routeMatch(image, camera, marks);
        if (s > score) {
            score = s;
            best = camera;
        }
    }
    return best;
}

// routemap started in a folder of its own; the window is found by its title.
class ViewerProcess : public testing::Test {
protected:
    // Runs before SetUp, so the viewer's working directory holds only the files the subclass
    // names.
    explicit ViewerProcess(const std::vector<std::string>& files) { copyShipped(folder, files); }

    ScratchFolder folder;
    // The test's own connection, used to find and read the viewer's window.
    Display* display = nullptr;
    // -1 once exitStatus has reaped the child, so TearDown neither kills nor waits for it again.
    pid_t pid = -1;
    // Read end of the viewer's stdout, set non-blocking in startViewer.
    int stdoutPipe = -1;
    // Everything the viewer has printed so far. It is never cleared, so waitForLine also finds
    // lines printed before it was called.
    std::string output;
    Window window = 0;

    // The display must be open before waitForWindow queries it. An ASSERT here returns only from
    // this SetUp, which is why subclasses check HasFatalFailure.
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "no X display; run under with-xvfb.sh";
        startViewer();
        window = waitForWindow();
        ASSERT_NE(window, 0u) << "no window titled " << viewerTitle << "; output:\n" << output;
    }

    void TearDown() override
    {
        // SIGKILL, then waitpid, so no zombie child is left behind.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (stdoutPipe >= 0)
            close(stdoutPipe);
        if (display)
            XCloseDisplay(display);
    }

    // The child gets the pipe's write end as fd 1, with both original ends closed. addchdir_np
    // starts it inside the scratch folder, so its relative file names resolve there.
    void startViewer()
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
        // The words the calculator passes: they must change nothing.
        char* argv[] = {const_cast<char*>(ROUTEMAP_PATH), const_cast<char*>("EXECUTING_FROM_SHELL"),
            const_cast<char*>("VERDO_VAROV!"), nullptr};
        // posix_spawn reports failure through its return value, not errno. Zero means the child
        // was started.
        ASSERT_EQ(posix_spawn(&pid, ROUTEMAP_PATH, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its write end, or the pipe would never report end of file after the
        // viewer exits.
        close(fds[1]);
        stdoutPipe = fds[0];
        // Non-blocking, so drainOutput's read loop stops (read returns -1) once the pipe is empty
        // instead of hanging.
        fcntl(stdoutPipe, F_SETFL, O_NONBLOCK);
    }

    // Collects what the viewer printed, waiting up to `wait` for more.
    void drainOutput(std::chrono::milliseconds wait)
    {
        // poll waits up to `wait` for data. A timeout or error returns at once. Otherwise
        // everything available is read, until EOF or an empty pipe.
        pollfd p {stdoutPipe, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(wait.count())) <= 0)
            return;
        char buffer[4096];
        for (ssize_t n; (n = read(stdoutPipe, buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<std::size_t>(n));
    }

    // Waits until the viewer has printed this exact line.
    bool waitForLine(const std::string& line, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            // The leading "\n" lets the first line match. The required trailing "\n" means a line
            // still arriving, or one that only starts with `line`, does not count.
            if (("\n" + output).find("\n" + line + "\n") != std::string::npos)
                return true;
            // Each pass waits up to 100 ms, so the loop re-checks about ten times a second until
            // the deadline.
            drainOutput(100ms);
        }
        return false;
    }

    std::string property(Window w, const char* name, Atom& type)
    {
        Atom actual = xNone;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        type = xNone;
        // Asks for up to 1024 four-byte units. items counts bytes for 8-bit data such as
        // UTF8_STRING, which is what `value` assumes. If the read fails, `type` stays None and the
        // result is empty.
        if (XGetWindowProperty(display, w, XInternAtom(display, name, False), 0, 1024, False,
                AnyPropertyType, &actual, &format, &items, &after, &data)
                != Success
            || data == nullptr)
            return {};
        std::string value(reinterpret_cast<char*>(data), items);
        XFree(data);
        type = actual;
        return value;
    }

    Window waitForWindow()
    {
        // Polls for up to 60 s. A match needs a direct child of the root that is viewable and
        // whose _NET_WM_NAME equals the title exactly.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(
                    display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
                Window found = 0;
                for (unsigned i = 0; i < count && !found; ++i) {
                    Atom type;
                    XWindowAttributes attributes;
                    if (property(children[i], "_NET_WM_NAME", type) == viewerTitle
                        && XGetWindowAttributes(display, children[i], &attributes)
                        && attributes.map_state == IsViewable)
                        found = children[i];
                }
                // XQueryTree allocates the child list, and it must be released with XFree.
                if (children)
                    XFree(children);
                if (found)
                    return found;
            }
            // Draining output while polling keeps the pipe from filling, and it keeps the viewer's
            // output available for the failure message in SetUp.
            drainOutput(100ms);
        }
        return 0;
    }

    Image capture()
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        Image image;
        // The unpacking below expects red in bits 16-23, green in 8-15 and blue in 0-7. For
        // example, 0xFFFF00 becomes (255,255,0). If XGetImage fails, the result is a 0x0 image,
        // which waitForPicture treats as not ready yet.
        XImage* x = XGetImage(
            display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!x)
            return image;
        image.width = attributes.width;
        image.height = attributes.height;
        image.pixels.reserve(static_cast<std::size_t>(image.width * image.height));
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column) {
                const unsigned long p = XGetPixel(x, column, row);
                image.pixels.push_back({static_cast<int>((p >> 16) & 0xFF),
                    static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)});
            }
        XDestroyImage(x);
        return image;
    }

    // The picture counts as drawn once any yellow pixel (a label glyph) appears. It gives up after
    // 60 s.
    bool waitForPicture()
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            const Image image = capture();
            if (image.width > 0 && image.count(isYellow) > 0)
                return true;
            drainOutput(100ms);
        }
        return false;
    }

    void xdotool(const std::string& arguments)
    {
        // Runs through the shell with all output discarded. A non-zero exit fails the test, but
        // ASSERT returns only from this helper.
        const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    void mouse(const std::string& action, int button, int column = 320, int row = 240)
    {
        // Coordinates are relative to the window. The default (320,240) is the centre of the
        // 640x480 window, which is why every expected mouse line starts "320 240".
        xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(column) + " "
            + std::to_string(row) + " " + action + " " + std::to_string(button));
    }

    // Holds a button (xdotool numbers: 1 left, 2 middle, 3 right) for a while.
    void hold(int button, std::chrono::milliseconds duration)
    {
        // Press and release happen at the same spot, so any change in the view comes from holding
        // the button, not from a drag.
        mouse("mousedown", button);
        std::this_thread::sleep_for(duration);
        mouse("mouseup", button);
    }

    // The picture after the view has come to rest.
    Image settledImage()
    {
        // A fixed 300 ms pause before capturing; nothing checks that the view has actually stopped
        // moving.
        std::this_thread::sleep_for(300ms);
        return capture();
    }

    int exitStatus(std::chrono::seconds limit = 30s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // WNOHANG keeps polling while output keeps draining. A signal death maps to
            // 128+signal, so SIGKILL gives 137. A timeout returns -1 with pid still set, and
            // TearDown then kills the viewer.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            drainOutput(100ms);
        }
        return -1;
    }
};

// With the shipped town, once its picture shows.
class ViewerWindow : public ViewerProcess {
protected:
    ViewerWindow()
        : ViewerProcess({"town.fig", "mars.dat"})
    {
    }

    // The base SetUp's ASSERTs return only from that function, so a missing display or window must
    // stop this SetUp too.
    void SetUp() override
    {
        ViewerProcess::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitForPicture()) << "the window stayed black";
    }
};

// Started where only the routes are: every route entry then names a segment
// the empty scene does not have.
class ViewerWithoutDrawing : public ViewerProcess {
protected:
    // The viewer starts with no town.fig, so its scene is empty.
    ViewerWithoutDrawing()
        : ViewerProcess({"mars.dat"})
    {
    }
};

// Lines of four integers, as the viewer prints one per mouse event.
int mouseLines(const std::string& text)
{
    std::istringstream in(text);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        int a, b, c, d;
        char rest;
        // Counts a line only when sscanf returns exactly 4. Anything after the fourth integer,
        // even a space, fills `rest` and makes the result 5.
        lines += std::sscanf(line.c_str(), "%d %d %d %d%c", &a, &b, &c, &d, &rest) == 4;
    }
    return lines;
}

// 720 candidates, from 0 to 359.5 degrees in 0.5-degree steps, all at one distance.
std::vector<CameraModel> anglesAround(double distance)
{
    std::vector<CameraModel> cameras;
    for (double angle = 0; angle < 360; angle += 0.5)
        cameras.push_back({angle, distance});
    return cameras;
}

// Steps of 0.5%, from 0.5 up to just under 8. That is 556 candidates, since 0.5*1.005^k < 8 needs
// k below about 555.9.
std::vector<CameraModel> distancesAt(double angle)
{
    std::vector<CameraModel> cameras;
    for (double distance = 0.5; distance < 8; distance *= 1.005)
        cameras.push_back({angle, distance});
    return cameras;
}

// How far (degrees, -180 to 180) the picture has turned from the start.
double turnFromStart(double angle)
{
    // The remainder lands in [-180, 180]: 180 gives 0, 200 gives 20, and 10 gives -170.
    return std::remainder(angle - 180.0, 360.0);
}

TEST_F(ViewerWindow, TitleIsCyrillicInUtf8)
{
    Atom type;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    // Both title properties must hold the same bytes and be typed UTF8_STRING. The xprop check
    // then confirms that an outside tool sees the title too.
    EXPECT_EQ(property(window, "_NET_WM_NAME", type), viewerTitle);
    EXPECT_EQ(type, utf8);
    EXPECT_EQ(property(window, "WM_NAME", type), viewerTitle);
    EXPECT_EQ(type, utf8);
    EXPECT_NE(
        runProgram("xprop", {"-id", std::to_string(window), "_NET_WM_NAME"}, ProgramDisplay::kept)
            .out.find(viewerTitle),
        std::string::npos);
}

TEST_F(ViewerWindow, FirstFramesShowTheTownTurnedHalfWayOnBlack)
{
    const Image image = settledImage();
    // The window is expected at 640x480, which also fixes the centre used by mouse().
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    // The four corners and a spot near the top centre must be pure background.
    for (const auto& [column, row] : {std::pair {0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 5}})
        EXPECT_TRUE(isBlack(image.at(column, row))) << column << "," << row;

    // Route colours where the shipped routes run, seen from the starting camera.
    const std::vector<RouteMark> marks = routeMarks();
    // More than 20 marks, so the 0.9 ratio below rests on a fair sample.
    ASSERT_GT(marks.size(), 20u);
    // Angle 180 and distance 2 is where the view starts; turnFromStart measures from this angle.
    const CameraModel start {180, 2};
    EXPECT_GE(routeMatch(image, start, marks), 0.9);
    for (const RouteMark& mark : marks) {
        // Each mark that projects at all must show its colour within a 5x5 square. hasNear finds
        // nothing for points off the window, so such marks must also land inside it.
        if (const auto p = start.project(mark.x, mark.y, mark.z)) {
            EXPECT_TRUE(image.hasNear(*p, mark.colour, 2))
                << "no route colour " << mark.colour.r << "," << mark.colour.g << ","
                << mark.colour.b << " near " << p->column << "," << p->row;
        }
    }

    // Every labelled block shows yellow inside its label cell.
    const ShippedTown& town = shippedTown();
    for (int k = 0; k < town.scene.blockCount; ++k) {
        // emitBlockLoop is called with a no-op callback only for its bounds. Blocks without
        // bounds, or whose label does not fit a cell, are skipped.
        const std::optional<Bounds> bounds
            = emitBlockLoop(town.scene.blocks[k].points, [](float, float) {});
        const std::optional<LabelCell> cell
            = bounds ? fitLabelCell(*bounds, std::strlen(blockLabel(k))) : std::nullopt;
        if (!cell)
            continue;
        const int cells = static_cast<int>(std::strlen(blockLabel(k)));
        const auto a = start.project(cell->origin.x, cell->origin.y, 0);
        // The far corner is the origin plus one advance per character plus the height. After
        // projection the two corners may swap, hence the min/max below.
        const auto b = start.project(
            cell->origin.x + cells * cell->advance.x, cell->origin.y + cell->height.y, 0);
        ASSERT_TRUE(a && b);
        int yellow = 0;
        for (int row = static_cast<int>(std::min(a->row, b->row)); row <= std::max(a->row, b->row);
             ++row)
            for (int column = static_cast<int>(std::min(a->column, b->column));
                 column <= std::max(a->column, b->column); ++column)
                yellow += image.inside(column, row) && isYellow(image.at(column, row));
        EXPECT_GT(yellow, 3) << "label " << blockLabel(k) << " of block " << k;
    }

    // Nothing but the picture's own colours (and the softened edges of the
    // yellow glyphs) appears.
    std::vector<Rgb> palette
        = {{0, 0, 0}, {0, 128, 128}, {0, 77, 0}, {255, 255, 0}, {255, 255, 255}};
    for (const RouteStyle& style : routeStyles)
        palette.push_back(fromStyle(style.red, style.green, style.blue));
    int strangers = 0;
    for (const Rgb& pixel : image.pixels) {
        // Antialiased yellow over black keeps red about equal to green with no blue. At half
        // coverage, for example, it gives (128,128,0).
        const bool glyphEdge = std::abs(pixel.r - pixel.g) <= 1 && pixel.b == 0;
        strangers += !glyphEdge && std::none_of(palette.begin(), palette.end(), [&](const Rgb& c) {
            return pixel.near(c);
        });
    }
    EXPECT_EQ(strangers, 0);
}

TEST_F(ViewerWindow, MouseButtonsSpinThePictureAndPrintOneLinePerEvent)
{
    // The left button prints "0 0" on press and "0 1" on release. The third field is the xdotool
    // button minus one; the fourth is 0 for press and 1 for release.
    hold(1, 800ms);
    EXPECT_TRUE(waitForLine("320 240 0 0"));
    EXPECT_TRUE(waitForLine("320 240 0 1"));
    double score = 0;
    // The angle is fitted over 720 candidates at the starting distance of 2. It must fit well (at
    // least 0.8) and show a turn of between 3 and 170 degrees.
    const double turnedLeft
        = turnFromStart(bestCamera(settledImage(), anglesAround(2), score).angle);
    EXPECT_GE(score, 0.8);
    EXPECT_GT(turnedLeft, 3) << "the left button turns towards growing angles";
    EXPECT_LT(turnedLeft, 170);

    // Still at rest after the release.
    EXPECT_NEAR(
        turnFromStart(bestCamera(settledImage(), anglesAround(2), score).angle), turnedLeft, 1.0);

    // The right button is held longer than the left, so the view must end more than 3 degrees on
    // the other side of turnedLeft.
    hold(3, 1000ms);
    EXPECT_TRUE(waitForLine("320 240 2 0"));
    EXPECT_TRUE(waitForLine("320 240 2 1"));
    const double turnedBack
        = turnFromStart(bestCamera(settledImage(), anglesAround(2), score).angle);
    EXPECT_GE(score, 0.8);
    EXPECT_LT(turnedBack, turnedLeft - 3) << "the right button turns the other way";
}

TEST_F(ViewerWindow, MiddleButtonHeldMakesLeftAndRightZoom)
{
    double score = 0;
    // While the middle button is down, left and right act as zoom. Its own press and release
    // appear as "1 0" and "1 1" around the left button's lines.
    mouse("mousedown", 2);
    hold(1, 300ms);
    mouse("mouseup", 2);
    EXPECT_TRUE(waitForLine("320 240 1 0"));
    EXPECT_TRUE(waitForLine("320 240 0 0"));
    EXPECT_TRUE(waitForLine("320 240 0 1"));
    EXPECT_TRUE(waitForLine("320 240 1 1"));
    const Image nearer = settledImage();
    // With the angle fixed at 180, only the distance is fitted. Below 1.95, against the starting
    // 2, means the view moved closer.
    const CameraModel zoomedIn = bestCamera(nearer, distancesAt(180), score);
    EXPECT_GE(score, 0.8);
    EXPECT_LT(zoomedIn.distance, 1.95) << "the picture grows";

    mouse("mousedown", 2);
    hold(3, 600ms);
    mouse("mouseup", 2);
    EXPECT_TRUE(waitForLine("320 240 2 1"));
    const CameraModel zoomedOut = bestCamera(settledImage(), distancesAt(180), score);
    EXPECT_GE(score, 0.8);
    // At least 10% farther than after zooming in, so the right button zooms out.
    EXPECT_GT(zoomedOut.distance, zoomedIn.distance * 1.1) << "the picture shrinks";

    // Spin mode is back after the middle button is released.
    hold(1, 300ms);
    // Once the middle button is up, the left button spins again. The fit uses the distance reached
    // by zooming out.
    EXPECT_GT(
        turnFromStart(bestCamera(settledImage(), anglesAround(zoomedOut.distance), score).angle),
        3);
}

TEST_F(ViewerWindow, OtherButtonsAndKeysOnlyPrintOrDoNothing)
{
    const Image before = settledImage();
    // xdotool button 8 is reported as index 7.
    mouse("click", 8);
    EXPECT_TRUE(waitForLine("320 240 7 0"));
    EXPECT_TRUE(waitForLine("320 240 7 1"));
    // --sync waits until the window has focus before the keys are sent. The keys must leave every
    // pixel exactly as it was and print nothing, so the output holds exactly the two lines from
    // the click.
    xdotool("windowfocus --sync " + std::to_string(window) + " key a space Return");
    const Image after = settledImage();
    EXPECT_EQ(after.pixels.size(), before.pixels.size());
    EXPECT_TRUE(std::equal(before.pixels.begin(), before.pixels.end(), after.pixels.begin(),
        [](const Rgb& a, const Rgb& b) { return a.near(b, 0); }));
    drainOutput(200ms);
    EXPECT_EQ(mouseLines(output), 2) << output;
}

TEST_F(ViewerWindow, EscEndsWithZeroAfterWritingTheExportFiles)
{
    // Esc must end the viewer with status 0. The window run leaves len.txt and mat.csv in its
    // scratch folder.
    xdotool("windowfocus --sync " + std::to_string(window) + " key Escape");
    EXPECT_EQ(exitStatus(), 0) << output;

    ScratchFolder headless;

    headless.enter();
    copyShipped(headless, {"town.fig", "mars.dat"});
    // A second run with --export in a separate folder produces the reference files. The window
    // run's files must match them byte for byte.
    ASSERT_EQ(runProgram(ROUTEMAP_PATH, {"--export"}).status, 0);
    for (const char* file : {"len.txt", "mat.csv"}) {
        ASSERT_TRUE(fs::exists(folder.path() / file)) << file;
        EXPECT_EQ(readText(folder.path() / file), readText(headless.path() / file)) << file;
    }
}

TEST_F(ViewerWithoutDrawing, ShowsOnlyTheMarkersAtTheCentreAndStillEndsOnEsc)
{
    // Both messages must appear in the output: the missing drawing, and the route entries that
    // name absent segments.
    EXPECT_TRUE(waitForLine("file not found town.fig"));
    EXPECT_NE(output.find("which the drawing does not have"), std::string::npos) << output;
    Image image;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Polls for up to 30 s until the centre pixel is no longer black, since the markers sit at the
    // origin, which projects there.
    while (std::chrono::steady_clock::now() < deadline) {
        image = capture();
        if (image.width > 0 && !isBlack(image.at(320, 240)))
            break;
        drainOutput(100ms);
    }
    // Both markers stand at the origin: one white point of size 5 in the middle.
    ASSERT_EQ(image.width, 640);
    EXPECT_TRUE(image.at(320, 240).near({255, 255, 255}));
    // A size-5 point covers about 25 pixels, and the 16..36 bounds allow for rasterisation around
    // that.
    const int lit = static_cast<int>(image.pixels.size()) - image.count(isBlack);
    EXPECT_GE(lit, 16);
    EXPECT_LE(lit, 36);

    xdotool("windowfocus --sync " + std::to_string(window) + " key Escape");
    EXPECT_EQ(exitStatus(), 0) << output;
}

}  // namespace
