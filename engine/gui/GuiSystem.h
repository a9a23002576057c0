#pragma once
// The GUI event loop and the reset of the presentation layer's static state.
//
// Every frame, at the player's GUI phase, OnGUI of every live behaviour runs once per
// GUI event: for each input event of the frame (from Input's queue, in order) a Layout
// event and then the input event (MouseDown, MouseUp, MouseMove or MouseDrag while a
// button is held, KeyDown / KeyUp, ScrollWheel; typed text as KeyDown events with a
// character), then a Layout and a Repaint event. The Repaint produces the frame's draw
// list (GUIDrawList). Mouse positions are in GUI pixels: origin top-left, y down.

#include <functional>
#include <vector>

#include "engine/gui/Event.h"

namespace engine {

class GuiSystem {
 public:
  // Runs the GUI events of the current frame (the installed player hook calls it).
  static void RunFrame();
  // Observes every GUI event after all behaviours saw it (tests).
  static void setEventObserver(std::function<void(const Event&)> observer);

  // Installs the GUI event loop as the player's GUI hook (once; an engine reset removes
  // it). Without it the player calls OnGUI once a frame with no current event, so GUI
  // calls draw nothing.
  static void Install();
  static bool installed();

  // Resets GUI state, skin, draw list, input, cursor and the shared textures, and
  // uninstalls the GUI loop (Engine::Reset calls it).
  static void Reset();
};

}  // namespace engine
