// Registers the game's own scene components with the template reader, so the start scene's
// templates can name them ("CardConfig", "CameraController").
#pragma once

void RegisterGameComponents();
