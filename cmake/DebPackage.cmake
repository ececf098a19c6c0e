# The Debian package built by `cpack -G DEB` (scripts/package.sh): what
# `cmake --install` puts in (packaging/CMakeLists.txt), under the install
# prefix the programs were built for.
# Packaging needs only what package_contents builds, not the tests and
# benchmarks: installing does not build everything first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${BUSES_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BUSES_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${BUSES_SUMMARY})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BUSES_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs need, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not a library, so no library check finds it: the font the calculator's
# forms were laid out for (it stands in for Verdana and MS Sans Serif).
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "buscalc computes, from the number of students, the buses, their mileage,
fuel, wages and depreciation, the cost of carrying one student a day, two
recommended fares, the price of a monthly pass, the university's daily and
monthly cost and a departure timetable. Its interface is in Russian; from the
command line, without a display, it also computes a report, sweeps one or two
fields over a range (text, CSV or JSON Lines) and writes a one-page PDF report
with charts.

routemap shows the town map with the six bus routes, turned and zoomed with
the mouse, and writes the route lengths and the road distance matrix. Without
a display it renders the map as a PNG picture or an SVG drawing and checks a
town drawn in XFig against the rules it reads by.")
# Directories in the package are 0755 whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
