#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"

#include <cstddef>
#include <vector>

namespace engine {

// How logical canvas units land on the frame's pixels: scaled, then moved into the letterboxed
// picture, which is also where drawing is clipped (clearing fills the whole frame).
struct CanvasMapping {
    float scaleX = 1, scaleY = 1;
    SDL_Rect picture{}; // in pixels
};

// Plays a DrawList on plain pixels with the software rasteriser. Vertices are cut to whole pixels
// toward zero and texture coordinates to whole texels, as SDL's software renderer did, so shapes
// snapped to the pixel grid land where they were. The caller may play the same commands band by
// band (rows at a time), so that each band's overdraw stays in the cache.
class SoftwarePlayback {
  public:
    // Converts the list's vertices to pixels, once for all bands.
    void prepare(const DrawList& list, const CanvasMapping& mapping);

    // Plays commands from index `from` up to the next effect command, whose index it returns (or
    // the number of commands), drawing only rows [top, bottom) of `frame`; effects are the caller's.
    size_t play(const DrawList& list, size_t from, const PixelFrame& frame, int top, int bottom) const;

    // The runs of columns [left, right) of the frame that commands from `from` up to the next effect
    // may change in rows [top, bottom), apart and in order (each command's reach lies in one); empty
    // when they change nothing there.
    struct Columns {
        int left, right;
    };
    void touchedColumns(size_t from, int top, int bottom, std::vector<Columns>& out) const;
    // The list starts by painting every pixel of the frame (a clear, or an unblended gradient over
    // a picture that fills the frame), so nothing drawn before it shows.
    bool repaintsFrame(int width, int height) const;

  private:
    static constexpr size_t kNoBackground = size_t(-1);
    void drawTriangles(size_t command, const DrawCommand& c, const RasterTarget& target) const;
    void findBackground(const DrawList& list);

    struct Extent {
        int left = 0, top = 0, right = 0, bottom = 0; // pixels, right and bottom exclusive
    };
    void findExtents(const DrawList& list);

    CanvasMapping mapping_;
    std::vector<Extent> extents_;       // per command: where it can draw
    std::vector<bool> isEffect_;        // per command
    bool firstRepaints_ = false;        // the first command is a clear or an unblended gradient
    size_t background_ = kNoBackground; // the background gradient, drawn only in rows [top, bottom)
    int backgroundTop_ = 0, backgroundBottom_ = 0;
    std::vector<RasterVertex> vertices_; // the list's, in pixels
    // Every command's triangles, checked and with their rows, in list order: each band skips the
    // ones that miss it reading only these.
    struct Triangle {
        int a, b, c; // into vertices_
        int top, bottom;
    };
    std::vector<Triangle> triangles_;
    std::vector<size_t> firstTriangle_; // per command, into triangles_ (and one past the last)
    void findTriangles(const DrawList& list);
};

} // namespace engine
