/*
 * Gives each picture its fixed name. The views point at string literals, so they stay valid for
 * the whole run.
 */
#include "engine/ui/Picture.h"

namespace quiver {

std::string_view PictureName(Picture picture) {
  switch (picture) {
    case Picture::None:
      return "None";
    case Picture::Coin:
      return "Coin";
    case Picture::Finger:
      return "Finger";
    case Picture::ButtonEnabled:
      return "ButtonEnabled";
    case Picture::ButtonDisabled:
      return "ButtonDisabled";
    case Picture::Glass:
      return "Glass";
    case Picture::Panel:
      return "Panel";
    case Picture::Circle:
      return "Circle";
    case Picture::ToggleOn:
      return "ToggleOn";
    case Picture::ToggleOff:
      return "ToggleOff";
    case Picture::Knob:
      return "Knob";
    case Picture::Video:
      return "Video";
    case Picture::Count:
      break;
  }
  // Reached by Count and by numbers cast to Picture that match no enumerator, so the caller gets a
  // printable name.
  return "Unknown";
}

}  // namespace quiver
