# Helpers shared by every module's CMakeLists.txt.
#
#   vx_module(<target> [SOURCES <files...>] DEPS <libs...>)
#     A static library from every *.cpp in the current source folder, or from the listed
#     sources (with their headers) where one folder holds targets of two layers.
#     Include paths are relative to src/ (#include "JTCore/JTImage.h").
#   vx_test(<target> SOURCES <files...> LIBS <libs...>)
#     A GoogleTest executable registered with ctest.
#   vx_bench(<target> SOURCES <files...> LIBS <libs...>)

set(VX_SRC_DIR ${PROJECT_SOURCE_DIR}/src)
set(VX_RESOURCES_DIR ${PROJECT_SOURCE_DIR}/Resources)
set(VX_PHOTOS_DIR ${PROJECT_SOURCE_DIR}/../shared/photos)

function(vx_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    set(_srcs ${ARG_SOURCES})
    string(REGEX REPLACE "\\.cpp(;|$)" ".h\\1" _hdrs "${ARG_SOURCES}")
  else()
    file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB _hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(_srcs)
    add_library(${target} STATIC ${_srcs} ${_hdrs})
    target_include_directories(${target} PUBLIC ${VX_SRC_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    # Headers only so far: an interface library keeps dependents linking.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${VX_SRC_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(vx_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  find_package(GTest REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${VX_SRC_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    VX_PHOTOS_DIR="${VX_PHOTOS_DIR}" VX_RESOURCES_DIR="${VX_RESOURCES_DIR}"
    VX_BUILD_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

function(vx_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${VX_SRC_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${target} PRIVATE
    VX_PHOTOS_DIR="${VX_PHOTOS_DIR}" VX_RESOURCES_DIR="${VX_RESOURCES_DIR}"
    VX_BUILD_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# Adds every listed sub-folder that has a CMakeLists.txt, so modules can land one at a time.
function(vx_add_folders)
  foreach(_dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/CMakeLists.txt)
      add_subdirectory(${_dir})
    endif()
  endforeach()
endfunction()
