# The chart repaint against QCustomPlot when its Qt 6 build is installed, else against the
# bare QPainter polyline alone.
find_package(QCustomPlotQt6 QUIET)
if(TARGET QCustomPlotQt6::QCustomPlotQt6)
  qeb_add_benchmark(charting_repaint_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/charting_repaint_bench.cpp
                    LIBS vantrel QCustomPlotQt6::QCustomPlotQt6)
  if(TARGET charting_repaint_bench)
    target_compile_definitions(charting_repaint_bench PRIVATE QEB_HAVE_QCUSTOMPLOT=1)
  endif()
else()
  qeb_add_benchmark(charting_repaint_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/charting_repaint_bench.cpp
                    LIBS vantrel)
endif()
