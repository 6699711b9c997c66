# The whole job: a 12-megapixel JPEG to the finished JPEG at the largest pixel budget, with a
# breakdown by stage, the tool's peak memory, and a batch one by one against -j.
if(TARGET vx_main)
  vx_bench(pipeline_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/pipeline/PipelineBench.cpp
           LIBS vx_main)
  if(NOT VERBALUX_CORE_ONLY)
    add_dependencies(pipeline_bench verbalux-render)
  endif()
endif()
