/*
 * Records a frame as a sequence of commands, with all triangle geometry in two arrays shared by
 * the whole list. Recording only appends a command or extends the last one, so call order is paint
 * order. Triangle commands refer to their geometry by offset and count, which stay valid when the
 * arrays reallocate.
 */
#include "engine/render/DrawList.h"

#include <atomic>

namespace engine {

namespace {
// Atomic, so images created on different threads still get distinct ids.
std::atomic<uint64_t> nextImageId{1};
}

DrawImage::DrawImage(SDL_Surface* surface, bool smooth)
    : surface_(surface), id_(nextImageId++), smooth_(smooth) {}

DrawImage::~DrawImage() { SDL_FreeSurface(surface_); }

// Also releases the list's references to its images; the vectors keep their capacity for the next
// recording.
void DrawList::reset() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::clear(SDL_Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.color = color;
    commands_.push_back(std::move(c));
}

void DrawList::triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                         DrawImageRef image, SDL_BlendMode blend) {
    if (vertices.empty() || indices.size() < 3) return;
    // Only the last command may grow: extending an earlier one would paint these triangles too
    // soon and break its contiguous ranges.
    DrawCommand* last = commands_.empty() ? nullptr : &commands_.back();
    bool joins =
        last && last->kind == DrawCommand::Kind::Triangles && last->blend == blend && last->image == image;
    if (!joins) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Triangles;
        c.image = std::move(image);
        c.blend = blend;
        c.firstVertex = uint32_t(vertices_.size());
        c.firstIndex = uint32_t(indices_.size());
        commands_.push_back(std::move(c));
        last = &commands_.back();
    }
    // Taken before the append: with firstVertex 10 and 14 vertices stored, base is 4 and index 2
    // becomes 6.
    const int base = int(vertices_.size() - last->firstVertex);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Drops an incomplete last triangle (7 indices keep 6), so the next joined batch starts on a
    // whole one.
    const size_t whole = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < whole; ++i) indices_.push_back(base + indices[i]);
    last->vertexCount += uint32_t(vertices.size());
    last->indexCount += uint32_t(whole);
}

void DrawList::copy(DrawImageRef image, SDL_FRect target, SDL_Color color, SDL_BlendMode blend) {
    if (!image) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.image = std::move(image);
    c.target = target;
    c.color = color;
    c.blend = blend;
    commands_.push_back(std::move(c));
}

void DrawList::gradient(SDL_FRect target, SDL_Color top, SDL_Color bottom, DrawImageRef strip,
                        SDL_BlendMode blend) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Gradient;
    c.image = std::move(strip);
    c.target = target;
    c.color = top;
    c.bottom = bottom;
    c.blend = blend;
    commands_.push_back(std::move(c));
}

void DrawList::effect(DrawEffect effect, float amount) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Effect;
    c.effect = effect;
    c.amount = amount;
    commands_.push_back(std::move(c));
}

} // namespace engine
