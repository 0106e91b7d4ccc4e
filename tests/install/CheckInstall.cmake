# Installs the build into a scratch prefix and checks that a desktop finds
# the game: its menu entry, its icon at every size, the program and its assets.
# Run as: cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${status}")
endif()
foreach(file
    bin/pelmora
    share/applications/pelmora.desktop
    share/icons/hicolor/scalable/apps/pelmora.svg
    share/icons/hicolor/64x64/apps/pelmora.png
    share/icons/hicolor/128x128/apps/pelmora.png
    share/icons/hicolor/256x256/apps/pelmora.png
    share/pelmora/assets/Application.plist)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(STRINGS "${PREFIX}/share/applications/pelmora.desktop" entry)
foreach(line "Type=Application" "Exec=pelmora" "Icon=pelmora" "Categories=Game;LogicGame;")
  list(FIND entry "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
