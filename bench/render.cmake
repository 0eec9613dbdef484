# Rendering: a frame of 5,000 instanced cubes offscreen, frame building, particles:
# build/<dir>/bench/render_bench
tintrail_bench(render_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp
  DEPS tintrail_render)
