/*
 * Appends each request, with the current frame number, to a function-local static log that grows
 * until Reset. The accessors return references into that log, so later calls show through them.
 */
#include "engine/player/Handheld.h"

#include "engine/player/Time.h"

namespace engine {
namespace {

struct State {
  std::vector<int> vibrations;
  std::vector<FullScreenMovie> movies;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void Handheld::Vibrate() { S().vibrations.push_back(Time::frameCount()); }

bool Handheld::PlayFullScreenMovie(const std::string& path, const Color& bgColor, FullScreenMovieControlMode controlMode,
                                   FullScreenMovieScalingMode scalingMode) {
  S().movies.push_back({path, bgColor, controlMode, scalingMode, Time::frameCount()});
  return true;
}

const std::vector<int>& Handheld::vibrations() { return S().vibrations; }
const std::vector<FullScreenMovie>& Handheld::playedMovies() { return S().movies; }
// Input::Reset calls this too.
void Handheld::Reset() { S() = State{}; }

}  // namespace engine
