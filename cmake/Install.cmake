# `cmake --install` puts the plug-ins where Linux hosts look for a user's own:
# the LV2 bundle into ~/.lv2 and the VST 2.4 binary (with the fonts' licence
# beside it) into ~/.vst, in the home
# of whoever runs the install, whatever CMAKE_INSTALL_PREFIX says. DESTDIR is
# honoured. Either folder can be set at configure time instead, e.g.
# -DSPINDREL_LV2_DIR=/usr/lib/lv2 -DSPINDREL_VST_DIR=/usr/lib/vst for every user.
set(SPINDREL_LV2_DIR "" CACHE PATH "Folder the LV2 bundle goes into (empty: ~/.lv2 at install time)")
set(SPINDREL_VST_DIR "" CACHE PATH "Folder the VST 2.4 plug-in goes into (empty: ~/.vst at install time)")

install(CODE "
  set(lv2_dir \"${SPINDREL_LV2_DIR}\")
  set(vst_dir \"${SPINDREL_VST_DIR}\")
  if(NOT lv2_dir)
    set(lv2_dir \"\$ENV{HOME}/.lv2\")
  endif()
  if(NOT vst_dir)
    set(vst_dir \"\$ENV{HOME}/.vst\")
  endif()
  file(INSTALL \"${SPINDREL_LV2_BUNDLE}\" DESTINATION \"\${lv2_dir}\" USE_SOURCE_PERMISSIONS)
  file(INSTALL \"$<TARGET_FILE:spindrel>\" DESTINATION \"\${vst_dir}\" USE_SOURCE_PERMISSIONS)
  file(INSTALL \"${PROJECT_SOURCE_DIR}/third_party_licenses/liberation-fonts.txt\" DESTINATION \"\${vst_dir}\"
       RENAME spindrel-liberation-fonts.txt)
")
