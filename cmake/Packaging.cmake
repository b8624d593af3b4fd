# Installation into the usual places, and the Debian package that
# `cpack -G DEB` makes of it in the build tree.
include(GNUInstallDirs)

set(ACKERMANN_MAINTAINER "The Ackermann developers <ackermann@example.org>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")

set(ackermann_app_id de.ackermann.Ackermann)
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH ackermann_root)

# Debian wants 0755 directories, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS ackermann RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ackermann_root}/packaging/${ackermann_app_id}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ackermann_root}/packaging/${ackermann_app_id}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32x32 64x64 128x128 256x256)
    install(FILES ${ackermann_root}/res/icons/hicolor/${size}/apps/ackermann.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# Debian names the doc directory after the package, not the project, and a
# native package keeps its changelog there, compressed without a time stamp.
set(ackermann_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/ackermann)
file(CONFIGURE OUTPUT changelog CONTENT
"ackermann (${PROJECT_VERSION}) unstable; urgency=medium

  * First release.

 -- ${ACKERMANN_MAINTAINER}  Wed, 30 Dec 2026 12:00:00 +0000
")
execute_process(COMMAND gzip -9 --no-name --stdout changelog
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    OUTPUT_FILE changelog.gz
    COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${ackermann_root}/packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${ackermann_doc_dir})

# The manual page in English, the default, and in German, kept in the tree
# as they are installed, and compressed like the changelog.
set(man_pages "")
foreach(dir IN ITEMS man1 de/man1)
    set(page man/${dir}/ackermann.1)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${ackermann_root}/${page} ${page}
        COMMAND gzip -9 --no-name --force ${page}
        DEPENDS ${ackermann_root}/${page}
        VERBATIM)
    list(APPEND man_pages ${page}.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${dir})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ackermann)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ackermann developers")
set(CPACK_PACKAGE_CONTACT ${ACKERMANN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact calculator for the Ackermann function")
set(CPACK_PACKAGE_DESCRIPTION
"Ackermann is a desktop program, in German, that computes the Ackermann
function AK(x, y) exactly. Its values soon outgrow every machine number,
so it calculates with numbers of any length.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries it links: the xcb platform plugin to open a window at
# all (only recommended by Qt), Qt's German translations that it loads, and
# Liberation Mono, which stands in for the "Courier New" it asks for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
