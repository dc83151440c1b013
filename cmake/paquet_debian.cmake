# The Debian package, made by `cpack -G DEB` from a configured build: what `cmake --install` puts
# under the prefix, placed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chariot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console program of a shop: cart, loyalty kitty, article and client tables")
set(CPACK_PACKAGE_DESCRIPTION
    "chariot is an interactive console program, in French, for a shop whose clients fill a cart.\n\
A manager interface, behind a password, maintains the article and client tables; a client\n\
interface fills a cart, credits a loyalty kitty, warns when the cart goes over the vehicle's\n\
volume or load or the budget, and at checkout lets the client pay part with the kitty. The data\n\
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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
include(CPack)
