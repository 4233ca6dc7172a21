# render-editor writes its picture with the GUI library's PNG encoder.
target_link_libraries(spindrel_tool PRIVATE spindrel_gui)
