#pragma once
// The web host: the game in a WebGL 1 canvas ("#canvas") that fills the page, driven by the
// browser's animation frames. Touch and mouse become pointer events (the mouse is finger 0); the
// canvas follows the page's size and device pixel ratio, measured again when the canvas's box or
// the window is resized (the page first lays out small and grows); the game pauses while the page is hidden and hears the quit notification when the
// page is being left, so progress is stored. Preferences live in local storage.
//
// The page sees: window.quiver.ready (true after the first frame, when the loading indicator
// goes), window.quiver.frames, and whatever the application publishes with PublishToPage.
// Web build only.

#ifdef __EMSCRIPTEN__
#include <memory>
#include <string_view>

#include "render/Image.h"

namespace quiver {

class Application;
class World;

struct WebOptions {
  const char* Canvas = "#canvas";
  bool Antialias = true;
  // The render scale: the drawing buffer has at most this many pixels a CSS pixel. A phone at
  // ratio 3 fills 2.25 times the pixels of ratio 2 for a picture the eye hardly tells apart, so the
  // game draws at 2 and the browser stretches it. Only the buffer shrinks: the game, its pointer
  // positions (drags, the bonus run's widths, recorded traces) and its interface still count in the
  // screen's device pixels, the CSS size times the full ratio.
  float MaxBufferRatio = 2.0f;
  // Edges are smoothed (multisampling, when Antialias) only on a buffer of fewer pixels a CSS
  // pixel than this: at 2 and more a stair step is half a CSS pixel, hard to see, while the extra
  // samples were the largest cost of a frame in a software-drawn browser (about half its rate).
  float SmoothEdgesBelowRatio = 2.0f;
};

// Starts the frame loop and returns at once; the application and the host live until the page
// closes. Returns false when no WebGL context could be made (the page is told why).
bool RunWeb(std::unique_ptr<Application> app, const WebOptions& options = {});

// Sets window.quiver[name] = value for the page (and browser tests) to read.
void PublishToPage(std::string_view name, double value);
// Appends text to the list window.quiver[name] (made on first use).
void AppendToPage(std::string_view name, std::string_view text);

// The current frame drawn offscreen at width x height (the test page's screenshot); empty before
// the renderer exists. The players' page never calls it, so its offscreen pass stays out of theirs.
Image CapturePage(int width, int height);

}  // namespace quiver
#endif
