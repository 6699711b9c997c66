# Photo handling of the platform layer: decoding, turning upright, cropping and scaling.
vx_bench(platform_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/PhotoPipelineBench.cpp
  LIBS vx_classes vx_extensions vx_graphics)
