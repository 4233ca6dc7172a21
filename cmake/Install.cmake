# `cmake --install` puts the plug-ins where Linux hosts look for a user's own:
# the LV2 bundle into ~/.lv2, the VST 3 bundle into ~/.vst3 and the VST 2.4
# binary (with the fonts' licence beside it) into ~/.vst, in the home
# of whoever runs the install, whatever CMAKE_INSTALL_PREFIX says. DESTDIR is
# honoured. Each folder can be set at configure time instead, e.g.
# -DSPINDREL_LV2_DIR=/usr/lib/lv2 -DSPINDREL_VST3_DIR=/usr/lib/vst3
# -DSPINDREL_VST_DIR=/usr/lib/vst for every user.
set(SPINDREL_LV2_DIR "" CACHE PATH "Folder the LV2 bundle goes into (empty: ~/.lv2 at install time)")
set(SPINDREL_VST_DIR "" CACHE PATH "Folder the VST 2.4 plug-in goes into (empty: ~/.vst at install time)")
set(SPINDREL_VST3_DIR "" CACHE PATH "Folder the VST 3 bundle goes into (empty: ~/.vst3 at install time)")

install(CODE "
  set(lv2_dir \"${SPINDREL_LV2_DIR}\")
  set(vst_dir \"${SPINDREL_VST_DIR}\")
  set(vst3_dir \"${SPINDREL_VST3_DIR}\")
  if(NOT lv2_dir)
    set(lv2_dir \"\$ENV{HOME}/.lv2\")
  endif()
  if(NOT vst_dir)
    set(vst_dir \"\$ENV{HOME}/.vst\")
  endif()
  if(NOT vst3_dir)
    set(vst3_dir \"\$ENV{HOME}/.vst3\")
  endif()
  file(INSTALL \"${SPINDREL_LV2_BUNDLE}\" DESTINATION \"\${lv2_dir}\" USE_SOURCE_PERMISSIONS)
  file(INSTALL \"$<TARGET_FILE:spindrel>\" DESTINATION \"\${vst_dir}\" USE_SOURCE_PERMISSIONS)
  file(INSTALL \"${SPINDREL_VST3_BUNDLE}\" DESTINATION \"\${vst3_dir}\" USE_SOURCE_PERMISSIONS)
  file(INSTALL \"${PROJECT_SOURCE_DIR}/third_party_licenses/liberation-fonts.txt\" DESTINATION \"\${vst_dir}\"
       RENAME spindrel-liberation-fonts.txt)
")
