# One physics step with thousands of bodies, and the cost of the contact comparison:
# build/<dir>/bench/physics_bench
tintrail_bench(physics_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp
  DEPS tintrail_physics)
