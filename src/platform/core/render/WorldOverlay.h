// WorldOverlay: the place among a canvas's graphics where the world's overlay layer is drawn — the
// sprite renderers marked OverUI, seen through the main camera like the rest of the world. Everything the
// UI draws before this graphic lies under them, everything after it over them. It draws nothing itself
// and never catches the pointer. While no WorldOverlay is drawn (none in the scene, or its view hidden)
// the overlay sprites are drawn with the world, where they would be without the mark.
// Depends on ui/Graphic.h.
#pragma once

#include "platform/core/ui/Graphic.h"

namespace Platform {

// The world overlay's slot in the UI's draw order.
class WorldOverlay : public Graphic {
public:
    WorldOverlay() : Graphic(false) {}
};

}  // namespace Platform
