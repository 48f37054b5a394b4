/*
 * Replays recorded commands as SDL render calls and caches one texture per image id.
 * playUntilEffect walks the list and passes copies and gradients to their helpers, while triangles
 * go straight to SDL; images are uploaded by texture() on first use. At an effect command control
 * goes back to the caller, who continues from a later index.
 */
#include "engine/render/SdlDrawPlayback.h"

#include "engine/core/Log.h"

namespace engine {

SdlDrawPlayback::~SdlDrawPlayback() {
    for (auto& [id, upload] : textures_) SDL_DestroyTexture(upload.texture);
}

SDL_Texture* SdlDrawPlayback::texture(const DrawImageRef& image) {
    if (!image) return nullptr;
    auto found = textures_.find(image->id());
    if (found != textures_.end()) return found->second.texture;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, image->surface());
    if (!t) {
        // The flag is shared with the triangle failure below, so one playback object logs a single
        // drawing error rather than one per frame.
        if (!reported_)
            logError("cannot upload an image of ", image->width(), "x", image->height(), ": ",
                     SDL_GetError());
        reported_ = true;
        return nullptr;
    }
    // Linear filtering needs both the playback's setting and an image marked smooth.
    SDL_SetTextureScaleMode(t, filterSmooth_ && image->smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The entry holds the image weakly, so the cache does not keep it alive and dropUnused can
    // tell when it is gone.
    textures_.emplace(image->id(), Upload{image, t});
    return t;
}

void SdlDrawPlayback::dropUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.image.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlDrawPlayback::copy(const DrawCommand& c) {
    SDL_Texture* t = texture(c.image);
    if (!t) return;
    SDL_SetTextureBlendMode(t, c.blend);
    // Colour and alpha modulation stay on the texture between draws, so they are set again for
    // each copy.
    SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(t, c.color.a);
    SDL_RenderCopyF(renderer_, t, nullptr, &c.target);
}

void SdlDrawPlayback::gradient(const DrawCommand& c) {
    // A back end's own fill goes first; if it declines, the choice is between the strip image and
    // vertex colours.
    if (gradientFill_ && gradientFill_(c)) return;
    if (!colourGradients_) {
        DrawCommand strip = c;
        // The strip already holds the gradient's colours, so white modulation leaves them
        // unchanged.
        strip.color = {255, 255, 255, 255};
        copy(strip);
        return;
    }
    const SDL_FRect& r = c.target;
    const SDL_Vertex quad[4] = {{{r.x, r.y}, c.color, {0, 0}},
                                {{r.x + r.w, r.y}, c.color, {0, 0}},
                                {{r.x + r.w, r.y + r.h}, c.bottom, {0, 0}},
                                {{r.x, r.y + r.h}, c.bottom, {0, 0}}};
    // Two triangles sharing the diagonal from top left to bottom right.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, c.blend);
    SDL_RenderGeometry(renderer_, nullptr, quad, 4, indices, 6);
}

size_t SdlDrawPlayback::playUntilEffect(const DrawList& list, size_t from) {
    const auto& commands = list.commands();
    for (size_t i = from; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        switch (c.kind) {
        case DrawCommand::Kind::Effect:
            // This is the effect's own index: the caller must resume at the one after it, since
            // starting here again returns at once.
            return i;
        case DrawCommand::Kind::Clear:
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderClear(renderer_);
            break;
        case DrawCommand::Kind::Copy:
            copy(c);
            break;
        case DrawCommand::Kind::Gradient:
            gradient(c);
            break;
        case DrawCommand::Kind::Triangles: {
            SDL_Texture* t = texture(c.image);
            // A command without an image is valid and draws plain colour; one whose image could
            // not be uploaded is skipped.
            if (c.image && !t) break;
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            if (t) {
                SDL_SetTextureBlendMode(t, c.blend);
                // Clears any tint left by an earlier copy of the same texture, as the vertices
                // carry their own colours.
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 255);
            }
            // The vertex pointer is already moved to firstVertex, so the command's indices count
            // from there, not from the start of the list.
            if (SDL_RenderGeometry(renderer_, t, list.vertices().data() + c.firstVertex, int(c.vertexCount),
                                   list.indices().data() + c.firstIndex, int(c.indexCount)) != 0 &&
                !reported_) {
                logError("drawing failed: ", SDL_GetError());
                reported_ = true;
            }
            break;
        }
        }
    }
    return commands.size();
}

} // namespace engine
