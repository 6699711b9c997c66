# Helpers shared by every module's CMakeLists.txt.
#
#   vx_module(<target> DEPS <libs...> [PUBLIC <libs...>] [EXCLUDE <files...>])
#     A static library from every *.cpp in the current source folder but the excluded ones.
#     Include paths are relative to src/ (#include "JTCore/JTImage.h"). DEPS are private: only
#     the module's own sources use them. Libraries after PUBLIC are the ones its headers need, so
#     that its users get them too. Qt stays private to the Platform targets this way, and a Qt
#     include anywhere else fails to compile.
#   vx_test(<target> SOURCES <files...> LIBS <libs...>)
#     A GoogleTest executable registered with ctest; it links the UI harness where one is built.
#   vx_bench(<target> SOURCES <files...> LIBS <libs...>)

set(VX_SRC_DIR ${PROJECT_SOURCE_DIR}/src)
set(VX_RESOURCES_DIR ${PROJECT_SOURCE_DIR}/Resources)
set(VX_PHOTOS_DIR ${PROJECT_SOURCE_DIR}/../shared/photos)

function(vx_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC;EXCLUDE" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(_excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM _srcs ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
    list(REMOVE_ITEM _hdrs ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
  endforeach()
  if(_srcs)
    add_library(${target} STATIC ${_srcs} ${_hdrs})
    target_include_directories(${target} PUBLIC ${VX_SRC_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} PUBLIC ${ARG_PUBLIC})
  else()
    # Headers only so far: an interface library keeps dependents linking.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${VX_SRC_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC})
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
  # The headless UI harness is built for tests alone; every test may use it.
  if(TARGET vx_ui_testsupport)
    target_link_libraries(${target} PRIVATE vx_ui_testsupport)
  endif()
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
  # Benchmarks of screens drive them through the same headless harness as the tests.
  if(TARGET vx_ui_testsupport)
    target_link_libraries(${target} PRIVATE vx_ui_testsupport)
  endif()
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
