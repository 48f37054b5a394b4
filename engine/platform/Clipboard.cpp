/*
 * Copies text to and from SDL's clipboard, turning failures into a reason string, and checks that
 * SDL's video system is running before any clipboard call.
 */
#include "engine/platform/Clipboard.h"

#include <SDL2/SDL.h>

namespace engine {

bool copyToClipboard(const std::string& text, std::string* why) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (why) *why = "no window, so no clipboard";
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    return true;
}

std::string clipboardText(std::string* why) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (why) *why = "no window, so no clipboard";
        return {};
    }
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // The string belongs to SDL's allocator, so it is copied first and released here.
    SDL_free(text);
    if (out.empty() && why) *why = "the clipboard holds no text";
    return out;
}

} // namespace engine
