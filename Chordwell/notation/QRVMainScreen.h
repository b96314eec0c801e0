#pragma once

// The main screen's scale (device pixels per point), given to text layers as
// their contents scale so that glyphs stay sharp on high-density screens; 1
// without a screen (offscreen tests).
double mainScreenScale();
