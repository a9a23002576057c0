#pragma once
// engine::Handheld: vibration and full-screen movies of a handheld device. The stand-in
// has neither motor nor video player: each call is recorded with its frame
// (Time.frameCount), so tests and the runner can see what a game asked for.

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class FullScreenMovieControlMode : int { Full = 0, Minimal = 1, CancelOnInput = 2, Hidden = 3 };
enum class FullScreenMovieScalingMode : int { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

struct FullScreenMovie {
  std::string path;
  Color bgColor;
  FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full;
  FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit;
  int frame = 0;
};

class Handheld {
 public:
  static void Vibrate();
  // Records the movie; true (the request was taken).
  static bool PlayFullScreenMovie(const std::string& path, const Color& bgColor = Color::black(),
                                  FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full,
                                  FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit);

  // The frames of the vibrations asked for, oldest first.
  static const std::vector<int>& vibrations();
  static const std::vector<FullScreenMovie>& playedMovies();
  static void Reset();
};

}  // namespace engine
