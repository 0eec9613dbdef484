# The first frame's floor: a bare SDL2 + GL program that opens tintrail's window and draws one
# frame (build/<dir>/bench/first_frame_bare; scripts/first-frame compares it with tintrail).
pkg_check_modules(TINTRAIL_BENCH_SDL REQUIRED IMPORTED_TARGET sdl2)
add_executable(first_frame_bare ${CMAKE_CURRENT_LIST_DIR}/FirstFrameBare.cpp)
target_link_libraries(first_frame_bare PRIVATE PkgConfig::TINTRAIL_BENCH_SDL)
