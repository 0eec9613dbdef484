# The browser build (the `web` preset: Emscripten, WebAssembly and WebGL 2). SDL2, Bullet and
# SQLite are the Debian sources that scripts/web-deps builds for WebAssembly into folders
# outside the checkout, named to this build by TINTRAIL_WASM_SDL2, TINTRAIL_WASM_BULLET and
# TINTRAIL_WASM_SQLITE3; the header-only libraries (glm, nlohmann-json, stb) are Debian's, seen
# through TINTRAIL_WASM_HEADERS, a folder of links: /usr/include itself holds the host's C
# library headers, which must not shadow Emscripten's.
foreach(var TINTRAIL_WASM_SDL2 TINTRAIL_WASM_BULLET TINTRAIL_WASM_SQLITE3 TINTRAIL_WASM_HEADERS)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} names no folder (\"${${var}}\"): configure the web preset through scripts/web, "
                        "which builds the browser's libraries first (scripts/web-deps)")
  endif()
endforeach()

# pkg-config finds the browser's libraries where the desktop build finds Debian's, and never
# the host's.
set(ENV{PKG_CONFIG_LIBDIR}
    "${TINTRAIL_WASM_SDL2}/lib/pkgconfig:${TINTRAIL_WASM_BULLET}/lib/pkgconfig:${TINTRAIL_WASM_SQLITE3}/lib/pkgconfig:${TINTRAIL_WASM_HEADERS}/pkgconfig")
find_package(PkgConfig REQUIRED)

add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE ${TINTRAIL_WASM_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TINTRAIL_WASM_HEADERS})
set(SQLite3_INCLUDE_DIR "${TINTRAIL_WASM_SQLITE3}/include" CACHE PATH "SQLite's header for the browser" FORCE)
set(SQLite3_LIBRARY "${TINTRAIL_WASM_SQLITE3}/lib/libsqlite3.a" CACHE FILEPATH "SQLite for the browser" FORCE)

# Programs built for Node.js (the font baker, the tests) run there. Node's own fetch would take
# their .wasm file's path for an address: Emscripten's loader reads it from the disk without it.
find_program(TINTRAIL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TINTRAIL_NODE};--no-experimental-fetch")

# The page's file system holds the assets at /assets (packed into tintrail.data).
set(TINTRAIL_ASSETS_PATH "/assets")

# Data files are read through C++ exceptions (nlohmann-json's, the loader's own): the program
# links the library that catches them, and the data facility is compiled to catch them
# (platform/data/CMakeLists.txt). Elsewhere code is compiled without: Emscripten's exceptions
# go through JavaScript at every call that could throw, which slows the frames many times.
add_link_options(-fexceptions)
set(TINTRAIL_CATCHES_EXCEPTIONS -fexceptions)
# EM_ASM's JavaScript names its arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)

# The tests that run in both builds, on Node.js, with GoogleTest built from the sources
# Debian's libgtest-dev ships.
if(TINTRAIL_TESTS)
  set(gtest_root /usr/src/googletest)
  if(NOT EXISTS ${gtest_root}/googletest/src/gtest-all.cc)
    message(FATAL_ERROR "${gtest_root} is missing: the Debian package libgtest-dev ships GoogleTest's sources there")
  endif()
  add_library(tintrail_gtest STATIC ${gtest_root}/googletest/src/gtest-all.cc ${gtest_root}/googlemock/src/gmock-all.cc)
  target_include_directories(tintrail_gtest SYSTEM PUBLIC ${gtest_root}/googletest/include ${gtest_root}/googlemock/include)
  target_include_directories(tintrail_gtest PRIVATE ${gtest_root}/googletest ${gtest_root}/googlemock)
  target_compile_options(tintrail_gtest PRIVATE -w)
  add_library(tintrail_gtest_main STATIC ${gtest_root}/googletest/src/gtest_main.cc)
  target_link_libraries(tintrail_gtest_main PUBLIC tintrail_gtest)
  add_library(GTest::gtest ALIAS tintrail_gtest)
  add_library(GTest::gmock ALIAS tintrail_gtest)
  add_library(GTest::gtest_main ALIAS tintrail_gtest_main)
endif()
