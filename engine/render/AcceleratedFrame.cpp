/*
 * Plays a DrawList through SDL by alternating two steps: playback_ draws up to the next image
 * effect, then an effect step handles the run of consecutive effects and moves the shared index
 * `next` past it. draw() repeats this until the list ends, either in the supersampled texture
 * world_ or straight in the caller's box. A run of vignettes is multiplied in by the renderer,
 * while other runs go through pixels_ on the CPU and are uploaded again. Render target, scale and
 * viewport are state shared by these steps, so each must leave them as the next one expects.
 */
#include "engine/render/AcceleratedFrame.h"

#include "engine/core/Log.h"
#include "engine/render/CoveredRows.h"
#include "engine/render/MaskTiles.h"
#include "engine/render/OffscreenCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Small enough that a gentle vignette's untouched middle is left out, large enough for few quads.
constexpr int kMaskTile = 30;

// Null when SDL cannot create the texture. Without blending, a copy replaces what lies beneath it,
// alpha included.
SDL_Texture* makeTarget(SDL_Renderer* renderer, int w, int h, SDL_TextureAccess access, SDL_ScaleMode scale) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, w, h);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, scale);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
}
} // namespace

// playback_ is built from supersample_, which works because the class declares supersample_ first.
// The clamp turns zero and negative values into 1, the mode that draws straight into the box.
AcceleratedFrame::AcceleratedFrame(SDL_Renderer* renderer, int supersample)
    : renderer_(renderer), supersample_(std::max(supersample, 1)),
      playback_(renderer, supersample_ == 1, true) {
    // Returning true tells playback that the gradient has been dealt with; false leaves it to be
    // drawn in the normal way.
    playback_.setGradientFill([this](const DrawCommand& c) { return clipBackground(c); });
    if (supersample_ == 1) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        logError("the window's renderer cannot draw into textures; nothing will be shown");
        return;
    }
    world_ = makeTarget(renderer_, kLogicalWidth * supersample_, kLogicalHeight * supersample_,
                        SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
    averaged_ =
        makeTarget(renderer_, kLogicalWidth, kLogicalHeight, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeNearest);
    processed_ = makeTarget(renderer_, kLogicalWidth, kLogicalHeight, SDL_TEXTUREACCESS_STREAMING,
                            SDL_ScaleModeNearest);
    // usable() looks only at world_, so giving it up when one of the three is missing turns draw()
    // off. The other two are left to the destructor.
    if (!world_ || !averaged_ || !processed_) {
        logError("cannot create the window's drawing targets: ", SDL_GetError());
        if (world_) SDL_DestroyTexture(world_);
        world_ = nullptr;
    }
}

// The textures belong to the renderer, so it must still exist here; the renderer itself is the
// caller's to destroy.
AcceleratedFrame::~AcceleratedFrame() {
    for (SDL_Texture* t : {world_, averaged_, processed_, boxProcessed_, mask_})
        if (t) SDL_DestroyTexture(t);
}

bool AcceleratedFrame::clipBackground(const DrawCommand& c) {
    // Commands play in order: the first gradient asked for is the background.
    if (!backgroundPending_) return false;
    // Cleared before the nested playback below: that one asks for a gradient again, and must get
    // false here, or the two would call each other without end.
    backgroundPending_ = false;
    // The band found is padded by a row on each side, so it can run from -1 to one past the canvas
    // height; clamped, that is the whole canvas.
    const int top = std::max(int(backgroundRows_.top), 0);
    const int bottom = std::min(int(backgroundRows_.bottom), kLogicalHeight);
    // Later rectangles hide the background completely, so it counts as drawn without touching a
    // pixel.
    if (top >= bottom) return true;
    if (top == 0 && bottom == kLogicalHeight) return false;
    const SDL_Rect rows{0, top, kLogicalWidth, bottom - top};
    SDL_RenderSetClipRect(renderer_, &rows);
    // The gradient is replayed at its full size and merely clipped, so the rows that remain keep
    // the colours they would have had.
    single_.reset();
    single_.gradient(c.target, c.color, c.bottom, c.image, c.blend);
    playback_.playUntilEffect(single_, 0);
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
}

void AcceleratedFrame::findBackground(const DrawList& list) {
    const std::optional<Background> found =
        engine::findBackground(list, float(kLogicalWidth), float(kLogicalHeight));
    backgroundPending_ = found.has_value();
    if (found) backgroundRows_ = found->keep;
}

void AcceleratedFrame::draw(const DrawList& list, SDL_FRect box) {
    if (!usable()) return;
    findBackground(list);
    const size_t end = list.commands().size();
    if (supersample_ == 1) {
        // Text and patterns were made for the supersampled grid; linear sampling scales them.
        SDL_Rect area{int(std::lround(box.x)), int(std::lround(box.y)), int(std::lround(box.w)),
                      int(std::lround(box.h))};
        size_t next = 0;
        while (next < end) {
            // SDL multiplies a viewport by the scale in force when it is set, so the scale goes
            // back to 1 first. This is repeated on every pass because runEffectsInBox() clears the
            // viewport.
            SDL_RenderSetScale(renderer_, 1, 1);
            SDL_RenderSetViewport(renderer_, &area);
            SDL_RenderSetScale(renderer_, float(area.w) / kLogicalWidth, float(area.h) / kLogicalHeight);
            next = playback_.playUntilEffect(list, next);
            if (next < end) runEffectsInBox(list, next, box);
        }
        SDL_RenderSetScale(renderer_, 1, 1);
        SDL_RenderSetViewport(renderer_, nullptr);
        playback_.dropUnused();
        return;
    }
    SDL_SetRenderTarget(renderer_, world_);
    SDL_RenderSetScale(renderer_, float(supersample_), float(supersample_));
    size_t next = 0;
    while (next < end) {
        next = playback_.playUntilEffect(list, next);
        if (next < end) runEffects(list, next);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderCopyF(renderer_, world_, nullptr, &box);
    playback_.dropUnused();
}

// Leaves `target` bound at scale 1, so that a pixel read straight afterwards reads from it. The
// caller has to bind its own target again.
void AcceleratedFrame::averageInto(SDL_Texture* target) {
    // A linear sample at the centre of every 2x2 block is their average.
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderCopy(renderer_, world_, nullptr, nullptr);
}

// On false `next` has not moved, so the caller can process the same run on the CPU. That also
// covers a mask texture that could not be created.
bool AcceleratedFrame::multiplyVignette(const DrawList& list, size_t& next, const SDL_Rect* area) {
    const auto& commands = list.commands();
    size_t end = next;
    for (; end < commands.size() && commands[end].kind == DrawCommand::Kind::Effect; ++end)
        if (commands[end].effect != DrawEffect::Vignette) return false;
    if (!mask_) {
        mask_ = makeTarget(renderer_, kLogicalWidth, kLogicalHeight, SDL_TEXTUREACCESS_STREAMING,
                           SDL_ScaleModeLinear);
        if (!mask_) return false;
        SDL_SetTextureBlendMode(mask_, SDL_BLENDMODE_MOD);
    }
    for (; next < end; ++next) {
        const float intensity = commands[next].amount;
        // The mask is rebuilt only when the intensity changes: a steady vignette reuses it each
        // frame, while a run with 0.2 and then 0.5 rebuilds it for both.
        if (intensity != maskIntensity_) {
            vignette_.darkening(maskPixels_, kLogicalWidth, kLogicalHeight, intensity);
            SDL_UpdateTexture(mask_, nullptr, maskPixels_.data(), kLogicalWidth * 4);
            maskTiles_ = maskTiles(maskPixels_, kLogicalWidth, kLogicalHeight, kMaskTile);
            maskIntensity_ = intensity;
        }
        // Where the mask is white it changes nothing: only its dark parts are drawn.
        const SDL_FRect into =
            area ? SDL_FRect{float(area->x), float(area->y), float(area->w), float(area->h)}
                 : SDL_FRect{0, 0, float(kLogicalWidth * supersample_), float(kLogicalHeight * supersample_)};
        // Canvas units to target pixels: at supersample 2 both factors are 2, so a tile at x 30
        // that is 30 wide covers 60 to 120. The render scale must be 1 here, or it would be
        // applied twice.
        const float sx = into.w / kLogicalWidth, sy = into.h / kLogicalHeight;
        for (const SDL_Rect& tile : maskTiles_) {
            // From the corners, so neighbouring rows meet exactly at any scale.
            const float x0 = into.x + float(tile.x) * sx, x1 = into.x + float(tile.x + tile.w) * sx;
            const float y0 = into.y + float(tile.y) * sy, y1 = into.y + float(tile.y + tile.h) * sy;
            const SDL_FRect to{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopyF(renderer_, mask_, &tile, &to);
        }
    }
    return true;
}

void AcceleratedFrame::runEffects(const DrawList& list, size_t& next) {
    SDL_RenderSetScale(renderer_, 1, 1);
    if (multiplyVignette(list, next, nullptr)) {
        SDL_RenderSetScale(renderer_, float(supersample_), float(supersample_));
        return;
    }
    // The effects work at canvas size, so supersampled detail drawn before them is averaged away;
    // what is drawn afterwards keeps its smooth edges.
    averageInto(averaged_);
    pixels_.resize(size_t(kLogicalWidth) * kLogicalHeight);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                             kLogicalWidth * 4) != 0) {
        logError("cannot read the picture back for its image effects: ", SDL_GetError());
    }
    applyEffects(list, next, {pixels_.data(), kLogicalWidth, kLogicalHeight, kLogicalWidth});
    SDL_UpdateTexture(processed_, nullptr, pixels_.data(), kLogicalWidth * 4);
    // Back into the supersampled target, each pixel covering its block, for the overlays.
    SDL_SetRenderTarget(renderer_, world_);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderCopy(renderer_, processed_, nullptr, nullptr);
    // draw() sets this scale once, before its loop, so it has to be back in place before playback
    // goes on.
    SDL_RenderSetScale(renderer_, float(supersample_), float(supersample_));
}

// Leaves `next` at the first command that is not an effect, where playback resumes. An empty
// picture is passed when only that advance is wanted.
void AcceleratedFrame::applyEffects(const DrawList& list, size_t& next, PixelFrame picture) {
    const auto& commands = list.commands();
    for (; next < commands.size() && commands[next].kind == DrawCommand::Kind::Effect; ++next)
        applyDrawEffect(commands[next], picture, vignette_);
}

void AcceleratedFrame::runEffectsInBox(const DrawList& list, size_t& next, SDL_FRect box) {
    SDL_RenderSetScale(renderer_, 1, 1);
    // `area` already includes the box's offset; with the viewport still set, the copy at the end
    // would be shifted by it twice.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_Rect area{int(std::lround(box.x)), int(std::lround(box.y)), int(std::lround(box.w)),
                  int(std::lround(box.h))};
    if (area.w <= 0 || area.h <= 0) {
        applyEffects(list, next, {});
        return;
    }
    if (multiplyVignette(list, next, &area)) return;
    // Kept between frames and made anew only when the box changes size. After a failed creation
    // the pointer is null, so the next call tries again.
    if (!boxProcessed_ || boxWidth_ != area.w || boxHeight_ != area.h) {
        if (boxProcessed_) SDL_DestroyTexture(boxProcessed_);
        boxProcessed_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          area.w, area.h);
        boxWidth_ = area.w, boxHeight_ = area.h;
        if (!boxProcessed_) {
            logError("cannot create the window's effect picture: ", SDL_GetError());
            applyEffects(list, next, {});
            return;
        }
        SDL_SetTextureBlendMode(boxProcessed_, SDL_BLENDMODE_NONE);
    }
    pixels_.resize(size_t(area.w) * size_t(area.h));
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), area.w * 4) != 0)
        logError("cannot read the picture back for its image effects: ", SDL_GetError());
    applyEffects(list, next, {pixels_.data(), area.w, area.h, area.w});
    SDL_UpdateTexture(boxProcessed_, nullptr, pixels_.data(), area.w * 4);
    SDL_RenderCopy(renderer_, boxProcessed_, nullptr, &area);
}

// Empty when unusable or not supersampled. Otherwise world_ still holds the last frame drawn, and
// the render target bound before the call is put back.
std::vector<uint32_t> AcceleratedFrame::readPicture() {
    std::vector<uint32_t> out;
    if (!usable() || supersample_ == 1) return out;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    averageInto(averaged_);
    out.resize(size_t(kLogicalWidth) * kLogicalHeight);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kLogicalWidth * 4);
    SDL_SetRenderTarget(renderer_, previous);
    return out;
}

} // namespace engine
