/*
 * Destroys a cache entry's texture, skipping the null of a remembered failure.
 */
#include "platform/sdl/SdlTextureLru.h"

#include <SDL.h>

namespace kv {

void destroyCachedTexture(SDL_Texture* texture)
{
    if (texture) SDL_DestroyTexture(texture);
}

}  // namespace kv
