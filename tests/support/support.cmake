# Photo loading and drawn word stamps shared by the engine's tests and benchmarks.
# Include this file, then add ${VX_TEST_SUPPORT_SOURCES} to a target and link VxTestSupportDeps.
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
set(VX_TEST_SUPPORT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestPhoto.cpp)
