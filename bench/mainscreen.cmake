# The main screen on the headless harness at the desktop's pixel budget: a released fine-tune
# slider to the new preview on screen, a picked 12-megapixel photo to its preview, the longest
# stretch the main thread is busy during a render, and start-up to the first picture.
if(TARGET vx_mainscreen)
  vx_bench(mainscreen_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/mainscreen/MainScreenBench.cpp
           LIBS vx_mainscreen)
endif()
