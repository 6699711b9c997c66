# Word-mosaic engine: stamp preparation, new source, placement log, both renderers, memory.
include(${PROJECT_SOURCE_DIR}/tests/support/support.cmake)
vx_bench(engine_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine/EngineBench.cpp
         ${VX_TEST_SUPPORT_SOURCES} LIBS jtstamper PkgConfig::STB)
target_include_directories(engine_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
