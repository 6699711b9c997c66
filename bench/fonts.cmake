# Word stamp images: the two-pass rendering of one word at the largest pixel budget.
if(TARGET vx_classes)
  vx_bench(fonts_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/fonts/WordImageBench.cpp
           LIBS vx_classes vx_fontpicker)
endif()
