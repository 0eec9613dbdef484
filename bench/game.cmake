tintrail_bench(game_bench SOURCES GameBench.cpp
  DEPS tintrail_game tintrail_data tintrail_paths tintrail_physics tintrail_render tintrail_ui)
