# The Debian package, made by `cpack` from a configured build (scripts/installation.sh makes it
# from the Release build of build-installation/): what `cmake --install` puts under the prefix,
# placed under /usr. It lands in paquet/ of the build folder, whatever the directory cpack is run
# from, with the timestamps of the changelog's date (cmake/publication.cmake), so that two builds
# of one version make the same package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chariot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/paquet)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console program of a shop: cart, loyalty kitty, article and client tables")
# Every line under 80 columns once the package's control file indents it by one blank.
set(CPACK_PACKAGE_DESCRIPTION
    "chariot is an interactive console program, in French, for a shop whose\n\
clients fill a cart. A manager interface, behind a password, maintains the\n\
article and client tables; a client interface fills a cart, credits a\n\
loyalty kitty, warns when the cart goes over the vehicle's volume or load or\n\
the budget, and at checkout lets the client pay part with the kitty. The data\n\
is kept in three text files under donnee/ in the working directory.")
set(CHARIOT_MAINTENEUR "Équipe chariot <chariot@example.org>" CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CHARIOT_MAINTENEUR}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries the program links, found by dpkg-shlibdeps (package dpkg-dev) when it is there.
find_program(CHARIOT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CHARIOT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  if(CHARIOT_LIBSTDCXX_STATIQUE)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  endif()
endif()
# Read by cpack itself when it runs: the package's timestamps are the changelog's date.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake CONTENT
     "set(ENV{SOURCE_DATE_EPOCH} ${CHARIOT_DATE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)
