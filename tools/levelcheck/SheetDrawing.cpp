/*
 * Renders a string to a temporary surface, blends it onto the sheet and reports its height.
 */
#include "levelcheck/SheetDrawing.h"

namespace LevelTools::SheetDrawing {

int Text(SDL_Surface* sheet, TTF_Font* font, const std::string& text, Rgb colour, int x, int y, Align align,
         int wrap) {
    // SDL_ttf can treat zero-width text as an error, so an empty label draws nothing.
    if (text.empty()) return 0;
    Surface label(wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour.Sdl(), static_cast<Uint32>(wrap))
                           : TTF_RenderUTF8_Blended(font, text.c_str(), colour.Sdl()));
    if (!label) throw std::runtime_error("cannot draw the label \"" + text + "\": " + TTF_GetError());
    SDL_SetSurfaceBlendMode(label.get(), SDL_BLENDMODE_BLEND);
    // With Centre, `x` is the label's middle; `y` is its top edge either way.
    SDL_Rect where{align == Align::Centre ? x - label->w / 2 : x, y, label->w, label->h};
    if (SDL_BlitSurface(label.get(), nullptr, sheet, &where) != 0)
        throw std::runtime_error(std::string("cannot place a label on the sheet: ") + SDL_GetError());
    return label->h;
}


}  // namespace LevelTools::SheetDrawing
