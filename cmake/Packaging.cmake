# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# Installation into the usual places, which the Debian package (debian/)
# takes as it is.
include(GNUInstallDirs)

set(ackermann_app_id de.ackermann.Ackermann)
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH ackermann_root)

# Debian wants 0755 directories, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(ACKERMANN_FIXED_PREFIX)
    install(TARGETS ackermann_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
    install(TARGETS ackermann RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The window program, which the command starts at this place relative to its
# own.
cmake_path(GET ACKERMANN_WINDOW_PROGRAM PARENT_PATH window_folder)
install(TARGETS ackermann_window_program
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}/${window_folder})
install(FILES ${ackermann_root}/packaging/${ackermann_app_id}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ackermann_root}/packaging/${ackermann_app_id}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32x32 64x64 128x128 256x256)
    install(FILES ${ackermann_root}/res/icons/hicolor/${size}/apps/ackermann.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# The manual page in English, the default, and in German, kept in the tree
# as they are installed.
foreach(dir IN ITEMS man1 de/man1)
    install(FILES ${ackermann_root}/man/${dir}/ackermann.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/${dir})
endforeach()
