# The start-up probe that bench/startup-xvfb.sh preloads into the workstation (not a benchmark
# program of its own).
if(QEB_GUI)
  add_library(startup-probe MODULE ${CMAKE_SOURCE_DIR}/bench/startup_probe.cpp)
  target_link_libraries(startup-probe PRIVATE Qt6::Widgets)
endif()
