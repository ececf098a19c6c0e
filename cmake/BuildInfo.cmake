# The package's name, its maintainer and where it installs its files: set
# here once, read by the programs (through build_info.h) and by the package
# files in packaging/; debian/ repeats the name and the maintainer, and
# tests/packaging/debian_agrees.sh checks that they agree.
include(GNUInstallDirs)

set(BUSES_PACKAGE_NAME kelvara-buses)
set(BUSES_MAINTAINER "Kelvara university buses maintainers <buses@kelvara.example.org>")
set(BUSES_RELEASE_DATE 2026-12-17)
# The calculator's desktop entry and AppStream component.
set(BUSES_APP_ID ru.kelvara.buscalc)

set(BUSES_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/${BUSES_PACKAGE_NAME})
set(BUSES_LIBEXEC_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/${BUSES_PACKAGE_NAME})
set(BUSES_INSTALLED_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/${BUSES_PACKAGE_NAME})
set(BUSES_INSTALLED_LIBEXEC_DIR ${CMAKE_INSTALL_FULL_LIBEXECDIR}/${BUSES_PACKAGE_NAME})
set(BUSES_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/${BUSES_PACKAGE_NAME})

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info.h.in
               ${CMAKE_BINARY_DIR}/generated/build_info.h @ONLY)
add_library(buildinfo INTERFACE)
target_include_directories(buildinfo INTERFACE ${CMAKE_BINARY_DIR}/generated)
# PrintVersion closes standard output with the programs' shared check.
target_link_libraries(buildinfo INTERFACE common)
