# The installation: one program folder with everything that must sit together
# (the programs find librecmgr.so, PDFWRITE.DLL, Yclient.clo, Print.clo and
# WSName.LC beside their own executable, after resolving symlinks), links to the
# two programs a user starts in bin/, and the desktop entry with its icon.
# CPack turns it into the Debian package (scripts/package.sh).
include(GNUInstallDirs)

# Installing needs only what a user runs (the target programs), which
# scripts/package.sh builds first, not the tests and benchmarks of "all".
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CASEWRIGHT_PROGRAM_FOLDER "lib/casewright" CACHE STRING
    "The program folder under the installation prefix")

install(TARGETS zovozuri cwsetup cwsibling recmgr pdfwrite
        RUNTIME DESTINATION ${CASEWRIGHT_PROGRAM_FOLDER}
        LIBRARY DESTINATION ${CASEWRIGHT_PROGRAM_FOLDER})
# cwsetup writes these beside itself when it is built (tools/setup/CMakeLists.txt).
install(FILES
        $<TARGET_FILE_DIR:cwsetup>/Yclient.clo
        $<TARGET_FILE_DIR:cwsetup>/Print.clo
        $<TARGET_FILE_DIR:cwsetup>/WSName.LC
        DESTINATION ${CASEWRIGHT_PROGRAM_FOLDER}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Relative links, so that a tree unpacked under another root (dpkg -x) works too.
function(casewright_install_link target link_path)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link_path}\")
    get_filename_component(folder \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    file(CREATE_LINK \"${target}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing link: \${link} -> ${target}\")")
endfunction()

foreach(sibling matters acctstat overdue tmplmgr CwMain)
  casewright_install_link(cwsibling ${CASEWRIGHT_PROGRAM_FOLDER}/${sibling})
endforeach()
foreach(program zovozuri cwsetup)
  casewright_install_link(../${CASEWRIGHT_PROGRAM_FOLDER}/${program}
                          ${CMAKE_INSTALL_BINDIR}/${program})
endforeach()

install(FILES packaging/casewright-clients.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/casewright-clients.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME casewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casewright client entry and maintenance")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The client program of Casewright, a practice-management suite for law offices.\n\
Office staff create, edit, inactivate, delete and undelete clients, find them,\n\
search and bulk-replace in a grid and print an audit trail. The package holds\n\
the client program (zovozuri), the set-up tool (cwsetup), the record manager\n\
library and the stand-ins for the suite's other programs.")
set(CPACK_PACKAGE_CONTACT "Casewright developers <casewright@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the libraries the programs, librecmgr.so and
# PDFWRITE.DLL link: Qt (whose packages bring the display and CUPS plugins),
# SQLite and the C++ runtime. The reports' fixed-pitch font is only recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
