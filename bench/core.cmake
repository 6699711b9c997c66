# Image core: blur, resampling, halving, colour adjustment, word stamping, edge operators.
vx_bench(core_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/core/CoreBench.cpp LIBS jtcore)
