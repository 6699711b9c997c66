# The photo view: the pyramid of a new preview, and what handing it in costs the main thread.
vx_bench(photoview_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/photoview/FotoViewPyramidBench.cpp
  LIBS vx_fotoview vx_extensions vx_graphics vx_ui)
