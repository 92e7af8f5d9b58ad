/*
 * Measures a text by really rendering it with SDL_ttf and reading the height of the resulting
 * surface.
 */
#include "support/RenderedText.h"

#include <SDL_ttf.h>

#include "platform/Resources.h"

namespace kvtest {

int renderedTextHeight(const kv::Resources& resources, const std::string& fontPath, int size, const std::string& text,
                       int width)
{
    // SDL_ttf counts its initialisations, so the TTF_Quit below leaves it running for others.
    if (TTF_Init() != 0) return -1;
    // Stays -1 when rendering fails, too.
    int h = -1;
    if (TTF_Font* font = TTF_OpenFont(resources.font(fontPath).c_str(), size)) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                              static_cast<Uint32>(width));
        if (surface) h = surface->h;
        SDL_FreeSurface(surface);
        TTF_CloseFont(font);
    }
    TTF_Quit();
    return h;
}

}  // namespace kvtest
