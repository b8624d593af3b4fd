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

# Debian wants the manual pages and the changelog compressed at the highest
# level, and without the name and time stamp that would make each build's
# file differ. Compresses SOURCE into NAME.gz, NAME relative to the build
# folder, and adds it to the files that the build makes.
set(ackermann_gzipped "")
function(ackermann_gzip source name)
    add_custom_command(OUTPUT ${name}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${name}
        COMMAND gzip -9 --no-name --force ${name}
        DEPENDS ${source}
        VERBATIM)
    set(ackermann_gzipped ${ackermann_gzipped} ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz PARENT_SCOPE)
endfunction()

# Debian names the doc directory after the package, not the project, and a
# native package keeps its Debian changelog there as changelog.gz. The
# changelog's latest entry names the version of the package, which is the
# project's.
set(changelog ${ackermann_root}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^ackermann \\(([^)]+)\\) " OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog must begin with an entry for version ${PROJECT_VERSION}, "
        "the project's; it begins: ${changelog_head}")
endif()
ackermann_gzip(${changelog} changelog)
set(ackermann_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/ackermann)
install(FILES ${ackermann_root}/packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${ackermann_doc_dir})

# The manual page in English, the default, and in German, kept in the tree
# as they are installed.
foreach(dir IN ITEMS man1 de/man1)
    set(page man/${dir}/ackermann.1)
    ackermann_gzip(${ackermann_root}/${page} ${page})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${dir})
endforeach()
add_custom_target(gzipped_docs ALL DEPENDS ${ackermann_gzipped})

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
