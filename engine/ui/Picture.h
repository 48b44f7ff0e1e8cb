#pragma once
// Picture: one picture of the interface atlas. The atlas is drawn by the game itself at start-up
// (render/ui/PictureAtlas), so the list of pictures is fixed here and scenes refer to them by name.

#include <cstdint>
#include <string_view>

namespace quiver {

enum class Picture : uint8_t {
  None,            // no picture: the image is a flat rectangle of its colour
  Coin,            // the coin symbol (also the inline "<sprite=0>" of labels)
  Finger,          // the pointing finger of the hints
  ButtonEnabled,   // rounded button background, takes taps
  ButtonDisabled,  // the same, greyed out
  Glass,           // a pale translucent rounded panel
  Panel,           // a white rounded panel, tinted by the image's colour
  Circle,          // a white disc
  ToggleOn,        // switch background, on
  ToggleOff,       // switch background, off
  Knob,            // the switch's knob
  Video,           // a play badge: "watch a video" (the inline sprite of video offers)
  Count
};

[[nodiscard]] std::string_view PictureName(Picture picture);

}  // namespace quiver
