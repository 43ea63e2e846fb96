#pragma once

namespace eng {

// The kind of device the game believes it runs on, by the codes games compare against.
// Every front of this game reports Android: the frame is a phone's portrait screen. Tests may set
// another kind to reach a game's code for other devices.
enum class TargetPlatform : int { Android = 3, IPhone = 4, IPad = 5 };

TargetPlatform targetPlatform();
void setTargetPlatform(TargetPlatform platform);

}  // namespace eng
